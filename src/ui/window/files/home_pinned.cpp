/*
 * Runs once per drawn frame: it refreshes the listings, then lays out a heading, an Unpin button
 * and file rows for each pinned folder, and last the button to pin another. Folders come from the
 * settings and their files from the file state, joined by folder path.
 */
#include <imgui.h>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui_services/pinned_folders.hpp"

// The pinned folders' part of Home: each folder with its newest PDF files.
namespace folionix::ui::files {

void pinned_folders_home(App& app, float left) {
    refresh_pinned_folders(app, ImGui::GetTime());
    ImGui::Dummy(ImVec2(0, 10));
    ImGui::SetCursorPosX(left);
    widgets::label(i18n::tr("Pinned folders"));
    // Copies: a row's button may change the lists while they are drawn.
    const std::vector<std::string> folders = app.settings.pinned_folders;
    const std::vector<folders_ui::FolderScan> listings = app.file_state.pinned.listings;
    for (const std::string& folder : folders) {
        // Every folder's button carries the same "Unpin" label, so the folder path is pushed to
        // give each one its own ImGui ID.
        ImGui::PushID(folder.c_str());
        ImGui::SetCursorPosX(left);
        widgets::label(folders_ui::folder_display_name(folder));
        ImGui::SameLine();
        if (widgets::small_button(std::string(i18n::tr("Unpin")).c_str())) unpin_folder(app, folder);
        // Matched by path, not position; a folder without a listing so far shows just its heading
        // and button.
        const auto listing = std::find_if(listings.begin(), listings.end(),
                                          [&](const auto& scan) { return scan.folder == folder; });
        if (listing != listings.end()) {
            if (listing->unreadable) {
                ImGui::SetCursorPosX(left + 16);
                widgets::label(i18n::tr("This folder can't be read."));
            }
            for (const folders_ui::PdfFile& file : listing->files) {
                ImGui::SetCursorPosX(left + 16);
                // ImGui draws the text before "##" but uses the whole label for the ID, so rows
                // with equal names stay distinct by path.
                if (widgets::selectable(fmt::format("{}##{}", file.name, file.path).c_str()))
                    app.open_path(file.path);
            }
        }
        ImGui::PopID();
    }
    ImGui::SetCursorPosX(left);
    if (widgets::button(std::string(i18n::tr("Pin a folder…")).c_str())) pick_pinned_folder(app);
}

}  // namespace folionix::ui::files

/*
 * Draws the pinned folder section in immediate mode, so the rows and their click tests run again
 * on each frame. pinned_folders has the scans refreshed, copies the lists it needs and walks the
 * folders, matching each to its scan by path. The drawing helpers do not act on clicks: they write
 * them into a shared FolderRequests or return them to the caller. Once the loop is over,
 * pinned_folders carries out what was recorded, in the order pin, unpin, toggle, open.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/files/short_folder_display.hpp"
#include "ui/home/home_rules.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/home/home_parts.hpp"
#include "ui/window/home/home_screen.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/pinned_folders.hpp"

// The "Folders" section of Home: per pinned folder its newest PDFs, or why there are none.
namespace folionix::ui::home {

namespace {

// The icon and name offsets in folder_file_row are fixed to this height: the icon spans 9 to 29
// and the name sits at 19, half of 38. The details text is centred from the row's rectangle
// instead, so a new height moves only that text by itself.
constexpr float file_row_height = 38;
constexpr float link_indent = 30;

// Clicks gathered while drawing one frame. The strings hold full paths, not display names, and an
// empty optional means no click; a second write to the same field would replace the first.
struct FolderRequests {
    bool pin = false;
    std::optional<std::string> unpin;
    std::optional<std::string> toggle;
    std::optional<std::string> open;
};

std::int64_t now_nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Right-aligned in the row: a button as wide as its label plus its icon's room.
bool heading_button(const char* id, std::string_view icon, const std::string& label,
                    std::string_view name = {}) {
    const float width = chrome::icon_text_button_width(label);
    // The cursor position is read before SameLine moves it, so it is the left edge of the next
    // line and serves as the lower limit. With a right edge of 400 and a width of 110 the button
    // starts at 290; with a right edge of 80 the sum is -30 and the left edge is used.
    ImGui::SameLine(std::max(ImGui::GetContentRegionMax().x - width, ImGui::GetCursorPosX()));
    return chrome::icon_text_button(id, icon, label, 30, name);
}

bool pin_folder_button() {
    return heading_button("pin-folder", "folder-plus", std::string(i18n::tr("Pin a folder…")));
}

// "Unpin" alone says nothing among several folders, so it is listed with the folder's name.
bool unpin_button(const std::string& label) {
    const std::string name =
        i18n::fill_placeholders(i18n::tr("Unpin {folder}"), {{"folder", label}});
    const std::string unpin(i18n::tr("Unpin"));
    // The id is built from the untranslated word, so it stays the same when the language changes.
    // Two folders with the same display name are kept apart by the PushID around each folder in
    // pinned_folders.
    const bool clicked = heading_button(fmt::format("Unpin {}", label).c_str(), "x", unpin, name);
    if (ImGui::IsItemHovered()) widgets::tooltip(name.c_str());
    return clicked;
}

// The folder's location, shortened for display and cut to `room`; its hover text is the path.
void folder_path_line(const theme::Palette& p, const std::string& folder, float room) {
    // Appending an empty component gives the path a trailing separator, so "a/b" becomes "a/b/".
    const std::string location = bidi::as_drawn(folders_ui::short_folder_display(
        std::filesystem::path(folder) / "", folders_ui::home_folder_for_display()));
    ImFont& small = *theme::font(theme::FontFamily::Proportional, 12);
    const ImVec2 line = ImGui::GetCursorScreenPos();
    // Text painted through the draw list takes up no layout space, so this item reserves the line
    // and gives the hover test something to act on. The text is placed at 11, the middle of its
    // height of 22.
    ImGui::Dummy(ImVec2(room, 22));
    widgets::elided_label_at(*ImGui::GetWindowDrawList(), line.x, line.y + 11, location, small,
                                painted(p.text_muted), room);
    if (ImGui::IsItemHovered())
        widgets::tooltip(folder);
}

void folders_heading(const theme::Palette& p, bool& pin) {
    heading_label(i18n::tr("Folders"), p.text);
    if (pin_folder_button()) pin = true;
}

void folder_heading(const theme::Palette& p, const std::string& folder, float width,
                    FolderRequests& requests) {
    const std::string label = folders_ui::folder_display_name(folder);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    icons::paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 22, at.y + 22), "folder", 20,
                      painted(p.icon));
    ImGui::Dummy(ImVec2(22, 22));
    ImGui::SameLine();
    text_item(bidi::as_drawn(label), theme::FontFamily::Semibold, 14, p.text);
    if (ImGui::IsItemHovered())
        widgets::tooltip(folder);
    ImGui::SameLine(0, 4);
    // The folder's own path is cut to the room left of the Unpin button.
    const float used = ImGui::GetCursorScreenPos().x - at.x;
    // 110 is kept free for the Unpin button. At a width of 600 with 150 used, the path gets 340;
    // with 520 used the result would be -30, which is raised to 0.
    folder_path_line(p, folder, std::max(width - used - 110, 0.0f));
    if (unpin_button(label)) requests.unpin = folder;
}

void folder_file_row(const theme::Palette& p, const folders_ui::PdfFile& file, float width,
              std::int64_t now, FolderRequests& requests) {
    const auto row = pressable("file|" + file.path, ImVec2(width, file_row_height), file.name);
    if (!row) return;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImRect& r = row->rect;
    if (row->hovered) painter.AddRectFilled(r.Min, r.Max, painted(p.hover_bg), 8);
    icons::paint_icon(painter, ImVec2(r.Min.x + 32, r.Min.y + 9), ImVec2(r.Min.x + 52, r.Min.y + 29),
                      "file-text", 18, pdf_red);
    const std::string size = size_label(file.size);
    // A file without a modification time shows its size alone.
    const std::string when = file.modified ? relative_time_label(*file.modified, now) : std::string();
    const std::string details = when.empty() ? size : detail_line(when, size);
    ImFont* small = theme::font(theme::FontFamily::Proportional, 12);
    const ImVec2 details_size = small->CalcTextSizeA(12, FLT_MAX, 0, details.c_str());
    // The details are measured first because they are right-aligned and the name gets what they
    // leave. In a row from 0 to 600 with details 100 wide, they start at 488 and the name has 488
    // - 16 - 62 = 410.
    const float details_left = r.Max.x - 12 - details_size.x;
    const float cy = (r.Min.y + r.Max.y) / 2;
    painter.AddText(small, 12, ImVec2(details_left, cy - details_size.y / 2),
                    painted(p.text_secondary), details.c_str());
    widgets::elided_label_at(painter, r.Min.x + 62, r.Min.y + 19, bidi::as_drawn(file.name),
                                *theme::font(theme::FontFamily::Medium, 13), painted(p.text),
                                std::max(details_left - 16 - (r.Min.x + 62), 0.0f));
    if (row->hovered)
        widgets::tooltip(file.path);
    if (row->clicked) requests.open = file.path;
}

void show_more_row(const theme::Palette& p, const std::string& folder, const FolderRows& rows,
              std::size_t files, std::uint64_t found, FolderRequests& requests) {
    // An item of no height followed by SameLine with no spacing makes the line start exactly
    // link_indent in.
    ImGui::Dummy(ImVec2(link_indent, 0));
    ImGui::SameLine(0, 0);
    std::string link;
    if (rows.show_less) link = i18n::tr("Show less");
    else if (rows.hidden > 0)
        link = i18n::fill_placeholders(i18n::tr("Show {n} more"), {{"n", std::to_string(rows.hidden)}});
    if (!link.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(painted(p.accent_text)));
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0, 0, 0, 0));
        // The part after ## is not displayed but counts towards the id, which ties the link to its
        // folder.
        if (widgets::small_button(fmt::format("{}##{}", link, folder).c_str()))
            requests.toggle = folder;
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Must match the number of colours pushed above, or the style stack is left unbalanced.
        ImGui::PopStyleColor(4);
        ImGui::SameLine();
    }
    // The count given is that of the files the scan holds, not of the rows now drawn: 50 held out
    // of 320 found reads "The newest 50 of 320 PDFs" even while some are folded away.
    if (rows.newest_note) {
        text_item(i18n::fill_placeholders(i18n::tr("The newest {n} of {total} PDFs"),
                                          {{"n", std::to_string(files)},
                                           {"total", std::to_string(found)}}),
                  theme::FontFamily::Proportional, 13, p.text_muted);
    } else {
        // Ends the line that SameLine left open; without it the next item would be placed beside
        // the link.
        ImGui::NewLine();
    }
}

}  // namespace

// Takes the untranslated text and looks up its translation here, so callers must not translate it
// first.
void folder_note(const theme::Palette& p, std::string_view english, float width) {
    ImGui::Dummy(ImVec2(0, 2 - ImGui::GetStyle().ItemSpacing.y));
    text_item(i18n::tr(english), theme::FontFamily::Proportional, 13, p.text_secondary, width);
}

void pinned_folders(AppCore& app, const theme::Palette& p, float width) {
    files::refresh_pinned_folders(app, ImGui::GetTime());
    FolderRequests requests;
    folders_heading(p, requests.pin);
    // ImGui adds its item spacing after the item, so it is taken off the height: with a spacing of
    // 1, a height of 3 gives a gap of 4.
    ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y));
    // Copies: the requests change the lists only after every row is drawn.
    const std::vector<std::string> folders = app.settings.pinned_folders;
    const std::vector<folders_ui::FolderScan> listings = app.file_state.pinned.listings;
    const std::vector<std::string> expanded = app.file_state.pinned.expanded;
    if (folders.empty()) {
        text_item(i18n::tr("Pin a folder to list its newest PDFs here, such as where your scanner "
                           "or a synced cloud drive saves them."),
                  theme::FontFamily::Proportional, 13, p.text_secondary, width);
    }
    // Read once, so the ages in all rows are measured from the same moment.
    const std::int64_t now = now_nanoseconds();
    for (const std::string& folder : folders) {
        ImGui::PushID(folder.c_str());
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
        folder_heading(p, folder, width, requests);
        const auto scan = std::find_if(listings.begin(), listings.end(),
                                       [&](const auto& s) { return s.folder == folder; });
        // Null when the folder has no scan in the list. The pointer leads into the local copy, so
        // it holds for the whole loop.
        const folders_ui::FolderScan* result = scan == listings.end() ? nullptr : &*scan;
        // The else branch reads through result unchecked, so it relies on folder_state_note
        // returning a note for null.
        if (const auto note = folder_state_note(result)) {
            folder_note(p, *note, width);
        } else {
            const bool open = std::find(expanded.begin(), expanded.end(), folder) != expanded.end();
            const FolderRows rows = folder_rows(result->files.size(), result->found, open);
            for (std::size_t i = 0; i < rows.shown; ++i)
                folder_file_row(p, result->files[i], width, now, requests);
            if (rows.link_row())
                show_more_row(p, folder, rows, result->files.size(), result->found, requests);
        }
        ImGui::PopID();
    }
    if (requests.pin) files::pick_pinned_folder(app);
    if (requests.unpin) files::unpin_folder(app, *requests.unpin);
    if (requests.toggle) {
        // This is the live list, not the copy drawn from, so the change shows on the next frame.
        // erase returns how many entries it removed: zero means the folder was folded and is now
        // added, otherwise it has just been folded.
        std::vector<std::string>& open = app.file_state.pinned.expanded;
        if (std::erase(open, *requests.toggle) == 0) open.push_back(*requests.toggle);
    }
    if (requests.open) open_listed_file(app, *requests.open);
}

}  // namespace folionix::ui::home

#include "ui/window/widgets/organise_rows.hpp"

#include <imgui.h>

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::page_ops {

namespace {

constexpr float organise_quick_button_size = 28;
constexpr float organise_entry_height = 30;
constexpr float organise_label_indent = 28;

// A tool row: icon and label across the panel; `menu` adds the mark of an entry that opens a
// menu. True when clicked.
bool organise_tool_row(const char* id, std::string_view icon, std::string_view label, bool menu) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const std::string shown = std::string(label) + id;
    const bool clicked = widgets::selectable(shown.c_str(), false, ImGuiSelectableFlags_AllowItemOverlap,
                                             ImVec2(0, organise_entry_height), organise_label_indent);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
    icons::paint_icon(*draw, ImVec2(at.x, at.y + 5), ImVec2(at.x + 20, at.y + 25), icon, 16, ink);
    if (menu) {
        const float right = at.x + ImGui::GetItemRectSize().x - 10;
        const float mid = at.y + organise_entry_height / 2;
        draw->AddTriangleFilled(ImVec2(right - 4, mid - 4), ImVec2(right - 4, mid + 4),
                                ImVec2(right + 1, mid), ink);
    }
    return clicked;
}

// The Insert entry's menu, with the menus' spacing between its rows.
void insert_menu_rows(PageRequest& request, std::uint64_t page_count) {
    const menus::MenuSpacing spacing;
    const std::string blank =
        std::string(i18n::tr("Insert a blank page after the selection")) + "##organise";
    const std::string from_file = std::string(i18n::tr("Insert pages from a file…")) + "##organise";
    const std::string duplicate = std::string(i18n::tr("Duplicate pages")) + "##organise";
    if (widgets::menu_item(blank.c_str())) request.set_command("page.insert_blank");
    if (widgets::menu_item(from_file.c_str()))
        request.set(PageRequest::insert_from_files, page_count);
    if (widgets::menu_item(duplicate.c_str())) request.set_command("page.duplicate");
}

}  // namespace

void PageRequest::set(std::uint8_t new_code, std::uint64_t new_payload) {
    edit.reset();
    command.clear();
    code = new_code;
    payload = new_payload;
}

void PageRequest::set_command(std::string id) {
    set(run_command);
    command = std::move(id);
}

void page_operation_rows(bool enabled, std::uint64_t page_count, PageRequest& request) {
    widgets::gated(enabled, [&] {
        ImGui::BeginGroup();
        if (icons::icon_button("organise-rotate-ccw", "rotate-ccw", organise_quick_button_size,
                               i18n::tr("Rotate counterclockwise")))
            request.set_command("page.rotate_ccw");
        ImGui::SameLine();
        if (icons::icon_button("organise-rotate-cw", "rotate-cw", organise_quick_button_size,
                               i18n::tr("Rotate clockwise")))
            request.set_command("page.rotate");
        ImGui::SameLine();
        if (icons::icon_button("organise-extract", "file-output", organise_quick_button_size,
                               i18n::tr("Extract pages to a new document")))
            request.set_command("page.extract");
        ImGui::EndGroup();
        ImGui::Dummy(ImVec2(0, 2));

        const char* insert_menu = "##organise-insert-menu";
        if (organise_tool_row("##organise-insert", "file-plus-2", i18n::tr("Insert"), true)) {
            if (ImGui::IsPopupOpen(insert_menu)) {
                ImGui::CloseCurrentPopup();
            } else {
                ImGui::OpenPopup(insert_menu);
            }
        }
        bool insert_open = false;
        {
            const menus::MenuPadding padding;
            insert_open = ImGui::BeginPopup(insert_menu);
        }
        if (insert_open) {
            insert_menu_rows(request, page_count);
            ImGui::EndPopup();
        }
        if (organise_tool_row("##organise-replace", "replace", i18n::tr("Replace"), false))
            request.set(PageRequest::replace_pages);
        if (organise_tool_row("##organise-split", "scissors", i18n::tr("Split"), false))
            request.set(PageRequest::split);
    });
}

}  // namespace folionix::ui::page_ops

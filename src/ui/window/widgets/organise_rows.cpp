#include "ui/window/widgets/organise_rows.hpp"

#include <imgui.h>

#include <string>
#include <utility>

#include "i18n/lookup.hpp"
#include "ui/panels/organize_rules.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui/window/widgets/tool_row.hpp"

namespace folionix::ui::page_ops {

namespace {

constexpr float organise_button_size = 34;
constexpr float organise_button_gap = 6;

std::string menu_entry(std::string_view shown) {
    return std::string(shown) + "##organise";
}

}  // namespace

void PageRequest::set(std::uint8_t new_code) {
    edit.reset();
    command.clear();
    code = new_code;
}

void PageRequest::set_edit(engine::EditOp op) {
    set(queue_edit);
    edit = std::move(op);
}

void PageRequest::set_command(std::string id) {
    set(run_command);
    command = std::move(id);
}

void page_buttons_row(const PageTargets& targets, PageRequest& request) {
    using Op = engine::EditOp;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(organise_button_gap, ImGui::GetStyle().ItemSpacing.y));
    ImGui::BeginGroup();
    if (icons::icon_button("organise-rotate-ccw", "rotate-ccw", organise_button_size,
                           i18n::tr("Rotate counterclockwise")))
        request.set_edit(Op{Op::RotatePages{targets.pages, -90}});
    ImGui::SameLine();
    if (icons::icon_button("organise-rotate-cw", "rotate-cw", organise_button_size,
                           i18n::tr("Rotate clockwise")))
        request.set_edit(Op{Op::RotatePages{targets.pages, 90}});
    ImGui::SameLine();
    // Never every page: a document keeps at least one.
    widgets::enabled_group(targets.pages.size() < targets.page_count, [&] {
        if (icons::icon_button("organise-delete", "trash-2", organise_button_size,
                               i18n::tr("Delete pages (Delete)")))
            request.set_edit(Op{Op::DeletePages{targets.pages}});
    });
    ImGui::SameLine();
    if (icons::icon_button("organise-extract", "file-output", organise_button_size,
                           i18n::tr("Extract pages to a new document")))
        request.set(PageRequest::extract_pages);
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void insert_menu(const PageTargets& targets, PageRequest& request) {
    const menus::MenuSpacing spacing;
    if (widgets::menu_item(menu_entry(i18n::tr("Insert a blank page after the selection")).c_str()))
        request.set_edit(
            engine::EditOp{panels::blank_page_after(targets.geometry, targets.target)});
    if (widgets::menu_item(menu_entry(i18n::tr("Insert pages from a file…")).c_str()))
        request.set(PageRequest::insert_from_file);
    if (widgets::menu_item(menu_entry(i18n::tr("Duplicate pages")).c_str()))
        request.set_command("page.duplicate");
}

void page_operation_rows(bool may_organise, const PageTargets& targets, PageRequest& request) {
    widgets::enabled_group(may_organise, [&] {
        page_buttons_row(targets, request);
        ImGui::Dummy(ImVec2(0, 2));

        const char* popup = "##organise-insert-menu";
        if (tools_panel::tool_row("file-plus-2", i18n::tr("Insert"), false, true).clicked) {
            if (ImGui::IsPopupOpen(popup)) {
                ImGui::CloseCurrentPopup();
            } else {
                ImGui::OpenPopup(popup);
            }
        }
        bool insert_open = false;
        {
            const menus::MenuPadding padding;
            insert_open = ImGui::BeginPopup(popup);
        }
        if (insert_open) {
            insert_menu(targets, request);
            ImGui::EndPopup();
        }
        if (tools_panel::tool_row("replace", i18n::tr("Replace"), false, false).clicked)
            request.set(PageRequest::replace_pages);
        if (tools_panel::tool_row("scissors", i18n::tr("Split"), false, false).clicked)
            request.set(PageRequest::split);
    });
}

}  // namespace folionix::ui::page_ops

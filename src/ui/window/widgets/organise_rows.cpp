#include "ui/window/widgets/organise_rows.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>

#include <string>
#include <utility>

#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/panels/organize_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::page_ops {

namespace {

constexpr float organise_button_size = 34;
constexpr float organise_button_gap = 6;
constexpr float tool_row_height = 34;
constexpr float tool_row_label_points = 13.5f;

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

bool organise_tool_row(std::string_view id, std::string_view icon, std::string_view label,
                       bool menu, bool planned) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID row_id = window->GetID(("##organise-" + std::string(id)).c_str());
    const ImVec2 at = window->DC.CursorPos;
    const ImRect rect(at, ImVec2(at.x + std::max(ImGui::GetContentRegionAvail().x, 1.0f),
                                 at.y + tool_row_height));
    // A planned row answers only the pointer's hovering, for its "Planned" tip.
    ImGui::BeginDisabled(planned);
    const std::optional<widgets::ClickableItem> item = widgets::add_clickable_item(row_id, rect);
    const bool enabled = !widgets::item_disabled();
    ImGui::EndDisabled();
    if (!item) return false;
    const theme::Palette palette = theme::palette();
    ImDrawList& painter = *window->DrawList;
    if (enabled) {
        const theme::Interaction f =
            theme::interaction_animation(row_id, item->hovered || item->held, item->held);
        const theme::Color fill = tool_list::row_fill(palette, f.hover, f.press);
        if (fill.a > 0)
            painter.AddRectFilled(rect.Min, rect.Max, theme::packed(frame::straight(fill)),
                                  tool_list::row_radius);
        if (item->hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    } else if (planned && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        widgets::tooltip(i18n::tr("Planned"));
    }
    // Through the style's alpha, so a row of an area that takes no input is greyed with it.
    const ImU32 ink = ImGui::GetColorU32(
        ImGui::ColorConvertU32ToFloat4(theme::packed(planned ? palette.text_muted : palette.text)));
    const ImVec2 icon_min(rect.Min.x + 6, rect.Min.y + 8);
    icons::paint_icon(painter, icon_min, ImVec2(icon_min.x + tool_list::icon_box,
                                                icon_min.y + tool_list::icon_box),
                      icon, tool_list::icon_side, ink);
    ImFont* font = theme::font(theme::FontFamily::Proportional, tool_row_label_points);
    if (font == nullptr) font = ImGui::GetFont();
    const float size = tool_row_label_points;
    const float label_x = rect.Min.x + tool_list::label_left;
    const float middle = (rect.Min.y + rect.Max.y) / 2;
    painter.AddText(font, size, ImVec2(label_x, middle - size / 2), ink, label.data(),
                    label.data() + label.size());
    if (menu) {
        // The mark follows its label, not the panel's edge, so it reads as that row's menu
        // however wide the panel is dragged.
        const float label_end =
            label_x + font->CalcTextSizeA(size, FLT_MAX, 0, label.data(), label.data() + label.size()).x;
        const ImVec2 corner(label_end + 6, middle + 6);
        painter.AddTriangleFilled(ImVec2(corner.x, corner.y - 5), corner,
                                  ImVec2(corner.x - 5, corner.y), ink);
    }
    WidgetNode node;
    node.id = row_id;
    node.role = "Button";
    node.label = std::string(label);
    node.clickable = node.focusable = true;
    node.disabled = !enabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return enabled && (item->pressed || widgets::driver_clicked(row_id));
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
        if (organise_tool_row("insert", "file-plus-2", i18n::tr("Insert"), true)) {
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
        if (organise_tool_row("replace", "replace", i18n::tr("Replace"), false))
            request.set(PageRequest::replace_pages);
        if (organise_tool_row("split", "scissors", i18n::tr("Split"), false))
            request.set(PageRequest::split);
    });
}

}  // namespace folionix::ui::page_ops

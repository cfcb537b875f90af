/*
 * Lays out the tools panel's rows by hand. A tool row registers one clickable item for its whole
 * rectangle, paints its fill, icon, label and menu mark straight into the window's draw list, and
 * then records a node that describes it as a button. The caller gets clicks and hovering back for
 * that frame, and the row keeps no state of its own here. The divider is a painted line with
 * reserved space around it.
 */
#include "ui/window/widgets/tool_row.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>

#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::tools_panel {

namespace {

constexpr float tool_row_height = 34;
constexpr float tool_row_label_points = 13.5f;
constexpr float divider_space = 6;

}  // namespace

RowResponse tool_row(std::string_view icon, std::string_view label, bool planned, bool more_mark) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Icon and label together: two rows of one panel never share both.
    const ImGuiID row_id =
        window->GetID(("##tool-row-" + std::string(icon) + "-" + std::string(label)).c_str());
    const ImVec2 at = window->DC.CursorPos;
    // At least 1 point wide, so a panel with no room left still gives a rectangle that is not
    // empty or reversed.
    const ImRect rect(at, ImVec2(at.x + std::max(ImGui::GetContentRegionAvail().x, 1.0f),
                                 at.y + tool_row_height));
    // A planned row answers only the pointer's hovering, for its "Planned" tip.
    ImGui::BeginDisabled(planned);
    const std::optional<widgets::ClickableItem> item = widgets::add_clickable_item(row_id, rect);
    // Read before the disabled scope ends, so that it takes in the row's own `planned` flag.
    const bool enabled = !widgets::item_disabled();
    // Ended before painting: the scope also lowers the style's alpha, which would fade a planned
    // row's muted ink a second time.
    ImGui::EndDisabled();
    // Without an item nothing is painted or recorded, and the response says neither clicked nor
    // hovered.
    if (!item) return {};
    RowResponse response;
    const theme::Palette palette = theme::palette();
    ImDrawList& painter = *window->DrawList;
    if (enabled) {
        response.hovered = item->hovered;
        // A held row counts as hovered, so its highlight stays while the pointer is dragged off it
        // with the button down.
        const theme::Interaction f =
            theme::interaction_animation(row_id, item->hovered || item->held, item->held);
        const theme::Color fill = tool_list::row_fill(palette, f.hover, f.press);
        if (fill.a > 0)
            painter.AddRectFilled(rect.Min, rect.Max, theme::packed(frame::straight(fill)),
                                  tool_list::row_radius);
        if (item->hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    } else if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        // Hovering is reported for any disabled row, but the tip is only for planned ones.
        response.hovered = true;
        if (planned) widgets::tooltip(i18n::tr("Planned"));
    }
    // Through the style's alpha, so a row of an area that takes no input is greyed with it.
    const ImU32 ink = ImGui::GetColorU32(
        ImGui::ColorConvertU32ToFloat4(theme::packed(planned ? palette.text_muted : palette.text)));
    const ImVec2 icon_min(rect.Min.x + 6, rect.Min.y + 8);
    icons::paint_icon(painter, icon_min, ImVec2(icon_min.x + tool_list::icon_box,
                                                icon_min.y + tool_list::icon_box),
                      icon, tool_list::icon_side, ink);
    ImFont* font = theme::font(theme::FontFamily::Proportional, tool_row_label_points);
    // The fallback is needed because the menu mark measures the label through this pointer.
    if (font == nullptr) font = ImGui::GetFont();
    const float size = tool_row_label_points;
    const float label_x = rect.Min.x + tool_list::label_left;
    const float middle = (rect.Min.y + rect.Max.y) / 2;
    // Centred by the font size: a row at y 100 has its middle at 117, so the text starts at 117 -
    // 6.75 = 110.25.
    painter.AddText(font, size, ImVec2(label_x, middle - size / 2), ink, label.data(),
                    label.data() + label.size());
    if (more_mark) {
        // The mark follows its label, not the panel's edge, so it reads as that row's menu
        // however wide the panel is dragged.
        const float label_end =
            label_x + font->CalcTextSizeA(size, FLT_MAX, 0, label.data(), label.data() + label.size()).x;
        // The right angle sits at the bottom right: with the label ending at x 150 and the middle
        // at 117, the corner is (156, 123) and the triangle spans x 151 to 156 and y 118 to 123.
        const ImVec2 corner(label_end + 6, middle + 6);
        painter.AddTriangleFilled(ImVec2(corner.x, corner.y - 5), corner,
                                  ImVec2(corner.x - 5, corner.y), ink);
    }
    WidgetNode node;
    node.id = row_id;
    node.role = "Button";
    node.label = std::string(label);
    // A disabled row is still listed as clickable and focusable; `disabled` is what tells it
    // apart.
    node.clickable = node.focusable = true;
    node.disabled = !enabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // A driver's click counts like a real press, and neither gets through on a disabled row.
    response.clicked = enabled && (item->pressed || widgets::driver_clicked(row_id));
    return response;
}

void row_divider(ImU32 colour) {
    ImGui::Dummy(ImVec2(0, divider_space));
    // Taken after the first spacer, so the line starts below it.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + width, at.y + 1), colour);
    // Painting does not move the layout cursor, so this claims the line's own point of height.
    ImGui::Dummy(ImVec2(width, 1));
    ImGui::Dummy(ImVec2(0, divider_space));
}

}  // namespace folionix::ui::tools_panel

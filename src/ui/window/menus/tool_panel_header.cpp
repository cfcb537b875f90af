/*
 * Lays out one row through header_row, which both public functions call with their own title and
 * back setting before adding their own gap under the separator. Clicks are only reported in the
 * returned struct; acting on them is left to the caller.
 */
#include "ui/window/menus/tool_panel_header.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float header_button = 26;
constexpr float header_title_points = 15.5f;

// The toolkit puts its item spacing after every item; the header's gaps are exact points.
void exact_gap(float points) {
    // The cursor already stands one item spacing below the last item, so that spacing is taken off
    // first; exact_gap(0) puts the next item directly against the last one.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + points);
}

// The row of buttons and title, then 2 points of space and the separator.
ToolPanelHeader header_row(std::string_view title, bool show_back) {
    ToolPanelHeader clicked;
    const std::string shown(i18n::tr(title));
    if (show_back) {
        clicked.back = icons::icon_button("##tools-back", "chevron-left", header_button,
                                          i18n::tr("Back to all tools"));
        ImGui::SameLine();
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // What is left once the close button and the spacing before it are set aside: with 300 points
    // available and a spacing of 8, 300 - 26 - 8 = 266. The floor of 1 keeps the size positive in
    // a very narrow panel.
    const float room = std::max(1.0f, ImGui::GetContentRegionAvail().x - header_button - spacing);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The title is painted straight into the draw list, which creates no item, so this placeholder
    // supplies the hover area, the recorded node and the position SameLine continues from.
    ImGui::Dummy(ImVec2(room, header_button));
    WidgetNode node;
    node.id = ImGui::GetID("##tools-title");
    node.role = "Label";
    node.label = shown;
    widgets::record_last_item(std::move(node), false);
    if (ImGui::IsItemHovered())
        widgets::tooltip(shown);
    ImFont* font = theme::font(theme::FontFamily::Semibold, header_title_points);
    if (font == nullptr)
        font = ImGui::GetFont();
    // A long title is cut so the close button keeps its place at the right edge.
    widgets::elided_label_at(*ImGui::GetWindowDrawList(), at.x, at.y + header_button / 2, shown,
                                *font, theme::packed(theme::palette().text), room);
    ImGui::SameLine();
    clicked.close =
        icons::icon_button("##tools-close", "x", header_button, i18n::tr("Close panel"));
    exact_gap(2);
    ImGui::Separator();
    return clicked;
}

}  // namespace

ToolPanelHeader tool_panel_header(std::string_view title, bool show_back) {
    const ToolPanelHeader clicked = header_row(title, show_back);
    exact_gap(4);
    return clicked;
}

ToolPanelHeader organize_panel_header_row() {
    const ToolPanelHeader clicked = header_row("Organize pages", true);
    exact_gap(0);
    return clicked;
}

}  // namespace folionix::ui::panels

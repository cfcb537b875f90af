/*
 * Draws a group of panels as a column of upright tabs and tells whether a group belongs on such a
 * rail. Each tab's length comes from its title, and its text is laid out level and then turned by
 * moving its vertices. A click changes nothing directly: it adds an Activate action to the view
 * and marks the panel as focused there.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <imgui_internal.h>

#include "ui/docking/dock_view.hpp"
#include "ui/docking/dock_view_support.hpp"
#include "ui/widgets/widgets.hpp"

// A side group collapsed to a thin rail in a window too narrow for it: each of its panels is an
// upright tab there, read from top to bottom.
namespace folionix::ui::docking {

namespace {

using namespace view_support;

// Added at both ends of the title: a text 50 points wide makes a tab 74 points long.
constexpr float kRailTabPadding = 12;
constexpr float kRailTop = 6;

// Turns everything drawn since `first_vertex` a quarter turn clockwise about `centre`.
void turn_quarter(ImDrawList& painter, int first_vertex, ImVec2 centre) {
    for (int i = first_vertex; i < painter.VtxBuffer.Size; ++i) {
        ImVec2& p = painter.VtxBuffer[i].pos;
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        // With y pointing down, a point 10 right of the centre moves to 10 below it and one 10
        // left moves to 10 above, so the text starts at the top.
        p = ImVec2(centre.x - dy, centre.y + dx);
    }
}

void rail_tab(DockView& view, PanelId panel, const Box& rect) {
    const DockStyle& style = *view.style;
    // The id comes from the panel, not from its place on the rail, so it stays the same when the
    // tabs before it change.
    const ImGuiID id = view.sub_id("rail-tab", std::span(&panel, 1));
    const ImRect r(top_left(rect), bottom_right(rect));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (widgets::driver_focus_asked(id))
        ImGui::SetKeyboardFocusHere();
    bool pressed = false, hovered = false, held = false;
    if (ImGui::ItemAdd(r, id, nullptr, ImGuiItemFlags_Inputable)) {
        pressed = ImGui::ButtonBehavior(r, id, &hovered, &held);
        record_widget(id, "Tab", view.viewer->title(panel), ImGui::IsItemFocused(), false);
    }
    own_interaction(view, id);
    // A click from the driver counts even when ItemAdd reported the tab clipped and no button was
    // run.
    if (pressed || widgets::driver_clicked(id)) {
        view.actions.push_back(DockAction::of(DockAction::Kind::Activate, panel));
        view.focused_panel = panel;
    }
    if (hovered || held)
        painter->AddRectFilled(r.Min, r.Max, colour(style.hover));
    if (ImGui::IsItemFocused() && !GImGui->NavDisableHighlight)
        painter->AddRect(ImVec2(r.Min.x + 2, r.Min.y + 2), ImVec2(r.Max.x - 2, r.Max.y - 2),
                         colour(style.accent));

    // Laid out level about the tab's centre, then turned upright; the level text may reach past
    // the area's clip before it turns, so the clip is lifted meanwhile.
    const std::string title = view.viewer->title(panel);
    const ImVec2 size = ImGui::CalcTextSize(title.c_str());
    const ImVec2 centre((rect.min_x + rect.max_x) / 2, (rect.min_y + rect.max_y) / 2);
    // ImGui leaves out glyphs beyond the clip while it builds the vertices, before the turn could
    // bring them back inside.
    painter->PushClipRectFullScreen();
    const int first_vertex = painter->VtxBuffer.Size;
    painter->AddText(ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                     colour(hovered ? style.label : style.label_secondary), title.c_str());
    turn_quarter(*painter, first_vertex, centre);
    painter->PopClipRect();
}

}  // namespace

// One panel missing from the railed list keeps the whole group off the rail. An empty group is
// refused first, because all_of would be true for it.
bool railed_group(const DockView& view, const model::Node& node) {
    const auto* tabs = std::get_if<model::Tabs>(&node.value);
    if (tabs == nullptr || tabs->panels.empty() || view.viewer->railed.empty())
        return false;
    const std::vector<PanelId>& railed = view.viewer->railed;
    return std::all_of(tabs->panels.begin(), tabs->panels.end(), [&](PanelId p) {
        return std::find(railed.begin(), railed.end(), p) != railed.end();
    });
}

void draw_rail(DockView& view, std::span<const PanelId> panels, const Box& box) {
    const DockStyle& style = *view.style;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(top_left(box), bottom_right(box), colour(style.header_bg));
    float y = box.min_y + kRailTop;
    for (PanelId panel : panels) {
        const std::string title = view.viewer->title(panel);
        const float length = ImGui::CalcTextSize(title.c_str()).x + kRailTabPadding * 2;
        // The first tab that does not fit ends the rail, even if a later one is shorter, so no
        // panel is skipped in the middle. On a box from 0 to 200 with tabs of 84, two fill 6 to 90
        // and 90 to 174; a third would reach 258.
        if (y + length > box.max_y)
            break;
        rail_tab(view, panel, Box{box.min_x, y, box.max_x, y + length});
        y += length;
    }
    // The frame comes last, so that the fill of a hovered tab does not cover it.
    painter->AddRect(top_left(box), bottom_right(box), colour(style.separator), 0, 0,
                     style.separator_width);
}

}  // namespace folionix::ui::docking

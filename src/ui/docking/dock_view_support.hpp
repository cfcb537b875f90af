#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <imgui.h>

#include "ui/docking/dock_view.hpp"
#include "ui/widgets/item_record.hpp"

// What the docked tree and the floating windows share: the drag records kept between frames,
// and small conversions and checks of the toolkit's input.
namespace folionix::ui::docking::view_support {

using model::Box;
using model::Point;

// Drags live from one frame to the next; they are never saved.
struct AreaRecords {
    std::optional<model::DragState> drag;
    std::optional<model::GroupDrag> group_drag;
    std::vector<ImGuiID> owned;
};

// The records of every docking area, by the area's identity.
std::unordered_map<ImGuiID, AreaRecords>& records();

inline ImVec2 corner(float x, float y) {
    return ImVec2(x, y);
}
inline ImVec2 top_left(const Box& b) {
    return ImVec2(b.min_x, b.min_y);
}
inline ImVec2 bottom_right(const Box& b) {
    return ImVec2(b.max_x, b.max_y);
}
inline ImU32 colour(theme::Color c) {
    return theme::packed(c);
}
inline bool no_modifiers() {
    const ImGuiIO& io = ImGui::GetIO();
    return !io.KeyCtrl && !io.KeyShift && !io.KeyAlt && !io.KeySuper;
}

inline bool key_pressed(ImGuiKey key) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

inline Point pointer() {
    const ImVec2 p = ImGui::GetIO().MousePos;
    return {p.x, p.y};
}

inline model::PanelCaps caps_of(const DockView& view, PanelId panel) {
    return view.viewer->caps ? view.viewer->caps(panel) : model::PanelCaps{};
}

inline void record_widget(ImGuiID id, std::string role, std::string label, bool focused,
                          std::optional<bool> selected = std::nullopt) {
    WidgetNode node;
    node.id = id;
    node.role = std::move(role);
    node.clickable = node.focusable = true;
    node.disabled = widgets::item_disabled();
    node.label = std::move(label);
    node.selected = selected;
    widgets::record_last_item(std::move(node), focused);
}

}  // namespace folionix::ui::docking::view_support

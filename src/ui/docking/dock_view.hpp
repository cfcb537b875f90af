#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <imgui.h>

#include "tolvo/ui/docking/drop_target.hpp"
#include "ui/docking/dock_style.hpp"

// Drawing a docking layout: splits with their splitters, tab groups with their tab rows, and
// floating groups as windows of their own; dragging tabs onto other groups. The view never
// changes the layout: it returns the changes asked for, and the caller applies them.
namespace folionix::ui::docking {

namespace model = tolvo_ui::docking;
using model::DockAction;
using model::PanelId;

// A label as a tab or a docking menu shows it: its text and its colour, set in the style's tab
// face.
struct StyledLabel {
    std::string text;
    theme::Color colour;
};

// The label a host shows unchanged: the text in the colour it is given.
StyledLabel plain_tab_label(PanelId panel, const std::string& title, const DockStyle& style,
                            theme::Color colour);
StyledLabel plain_menu_label(const std::string& text, const DockStyle& style, theme::Color colour);

// The application's side of the view, asked for each panel.
struct DockViewer {
    std::function<std::string(PanelId)> title;
    std::function<model::PanelCaps(PanelId)> caps;
    model::PanelLimits limits = nullptr;
    // Draws the panel into the current child area, which covers the given box.
    std::function<void(PanelId, const model::Box&)> content;
    // Room wanted at the right end of a group's header for the host's own controls (given the
    // group's panels, the active panel and whether the group floats), and their drawing there.
    std::function<float(std::span<const PanelId>, PanelId, bool)> header_actions_width;
    std::function<void(std::span<const PanelId>, PanelId, bool)> header_actions;
    // The host's own entries at the top of a tab's context menu, drawn as menu items.
    std::function<void(PanelId)> context_items;
    // What a tab shows for its panel's title, and a docking menu for an entry's text, given the
    // style and the text colour (the tab's active or inactive colour; the active one in menus).
    std::function<StyledLabel(PanelId, const std::string&, const DockStyle&, theme::Color)>
        tab_label = plain_tab_label;
    std::function<StyledLabel(const std::string&, const DockStyle&, theme::Color)> menu_label =
        plain_menu_label;
    // Docked groups of these panels are drawn collapsed to a rail of the style's rail width: their
    // panels stand upright on it, and a press on one asks (Activate) for it to be drawn open.
    std::vector<PanelId> railed;
    // Whether the program's window has the input focus: a panel or window drag ends without it.
    bool window_focused = true;
};

// One frame's drawing: what the screens pushed and recorded along the way.
struct DockView {
    ImGuiID id = 0;
    const DockStyle* style = nullptr;
    const DockViewer* viewer = nullptr;
    model::Box screen;
    std::vector<DockAction> actions;
    std::vector<model::DropTarget> targets;
    std::vector<ImGuiID> owned;                // interactive widgets drawn this frame
    std::vector<std::vector<PanelId>> groups;  // every group of the layout, for "Move to group"
    std::optional<PanelId> focused_panel;      // the panel last pressed or activated this frame

    ImGuiID sub_id(const char* salt) const;
    ImGuiID sub_id(const char* salt, std::span<const PanelId> panels) const;
};

// The docked tree into the box; `path` is the path of `node` from the root.
void draw_tree(DockView& view, const model::Node& node, const model::Box& box,
               std::vector<bool>& path);

// One tab group: tab row (with the tabs that fit and an overflow menu for the rest), the active
// panel's content, and its drop target.
void draw_group(DockView& view, std::span<const PanelId> panels, std::size_t active,
                const model::Box& box, bool floating);

// A docked group collapsed to its rail.
void draw_rail(DockView& view, std::span<const PanelId> panels, const model::Box& box);

// Whether the node is a tab group the viewer wants collapsed to its rail.
bool railed_group(const DockView& view, const model::Node& node);

// Adds a widget to the widgets the view owns this frame (bounded, no duplicates).
void own_interaction(DockView& view, ImGuiID id);

// The identity every other identity of the window's docking area derives from.
ImGuiID dock_area_id();

// Draws the layout into the space the current window has left and returns the changes asked
// for this frame, in the order they arose.
std::vector<DockAction> show_dock_area(ImGuiID area, const model::Layout& layout,
                                       const DockStyle& style, const DockViewer& viewer);

}  // namespace folionix::ui::docking

#pragma once

#include "tolvo/ui/docking/dock_action.hpp"
#include "tolvo/ui/docking/geometry.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// Where a dragged panel tab would land: the groups drawn this frame are recorded as drop
// targets, and the pointer picks one of them, a place in its tab strip or one of its sides, or
// nothing (then the panel may float). Pure; the docking area paints the preview it returns.
namespace folionix::tolvo_ui::docking {

struct TabRecord {
    PanelId panel = PanelId::Canvas;
    Box rect;
};

// One group as it was drawn, docked or floating.
struct DropTarget {
    Box rect;
    std::optional<Box> strip;     // its tab strip, when it has one
    std::vector<TabRecord> tabs;  // each tab's panel and rectangle, in order
    // Where a tab dropped right of every tab goes: the end of the row's real tabs, as the host
    // that laid them out measures it. Without one such a tab goes to the strip's start.
    std::optional<float> tabs_end;
    std::vector<PanelId> panels;  // the group's panels, in order
    bool side_splits = true;      // false for floating windows
    bool tabs_allowed = true;     // other panels may join it
};

// The drag of a panel tab, from its press until release or cancel.
struct DragState {
    Point press;
    Box tab;            // the dragged tab when the drag began
    Point grab_offset;  // press position minus the group's top-left corner
    PanelId panel = PanelId::Canvas;
    // The tab's group: a floating window made from the drop takes its size, and a docked panel
    // released over it stays where it is.
    Box group;
};

// The record of a drag starting at `press` on the tab `tab` of the group `group`; nothing when
// the press or either rectangle is unusable (not finite, empty or beyond the geometry limit).
std::optional<DragState> start_tab_drag(Point press, const Box& tab, const Box& group,
                                        PanelId panel);

// The drag of a floating window by its header.
struct GroupDrag {
    Rect start{};  // the window when the drag began
    PanelId panel = PanelId::Canvas;
};

struct DropPreview {
    Box area;
    std::optional<Box> marker;  // where a tab would be inserted
};

struct DropChoice {
    DockAction action;
    DropPreview preview;
};

// At most this many recorded groups, or tabs in one group, are looked at.
inline constexpr std::size_t kMaxDropTargets = 4096;

// The topmost recorded group under the pointer decides: its tab strip inserts the panel before
// the first tab whose centre lies right of the pointer, its body docks it on a side or joins the
// group. Nothing when that group cannot take the panel.
std::optional<DropChoice> find_drop_target(std::span<const DropTarget> targets, PanelId dragged,
                                           Point pointer);

// What releasing (or, for the preview, holding) the drag at the pointer amounts to.
struct DropOutcome {
    std::optional<DockAction> action;    // Move onto a target, or Float
    std::optional<DropPreview> preview;  // with a target
    std::optional<Box> float_outline;    // without one, for a panel that may float
};

// Without a target a floatable panel floats at the pointer minus the grab offset, with its
// group's size, kept on the screen, when the pointer left its group or it already floated.
DropOutcome drop_outcome(std::span<const DropTarget> targets, const DragState& drag, Point pointer,
                         bool floatable, bool dragged_floats, const Box& screen);

// The window "Float panel" makes of a docked group: 24 points right of and below the group, so
// that it reads as lifted off its place. Where that would leave the screen the window is made
// smaller rather than pushed back, so it never slides over the headers of the groups beside
// and below which it was docked; a window that cannot shrink enough is kept on the screen.
Box lifted_box(const Box& group, const Box& screen);

// The window a floating panel would get at the pointer, kept on the screen.
Box float_box(const DragState& drag, Point pointer, const Box& screen);

// Minimum and maximum size of a panel or group, in points.
struct SizeLimits {
    float min_width = 0;
    float min_height = 0;
    float max_width = 1'000'000;
    float max_height = 1'000'000;
    bool operator==(const SizeLimits&) const = default;
};

struct GroupMetrics {
    float min_extent = 40;
    float header_height = 26;
    float splitter_width = 4;
    // What each panel allows; without it every group has a header.
    PanelPolicy caps;
};

// A group of one panel that can't be moved, floated, closed or joined: a header would offer
// nothing, so the panel's body takes the whole group.
bool headerless_group(std::span<const PanelId> panels, const PanelPolicy& caps);

using PanelLimits = SizeLimits (*)(PanelId);

// The limits of a subtree: a group's panels combined (each minimum at least the minimum extent,
// the header added to the heights unless the group is headerless), a split's children combined along and across its axis.
// Every value stays within the geometry limit. The tree must be validated (depth).
SizeLimits group_limits(const Node& node, PanelLimits limits, const GroupMetrics& metrics);
SizeLimits panels_limits(std::span<const PanelId> panels, PanelLimits limits,
                         const GroupMetrics& metrics);

// The size a floating window is drawn with: its stored size within its limits, kept on the
// screen.
Box floating_box(const Rect& stored, const SizeLimits& limits, const Box& screen);

// The floating window after its resize grip moved by (dx, dy): at least the limits' minimum (and
// 40 wide, the header plus 20 high), at most their maximum and the screen. Nothing when the
// change is zero or not finite.
std::optional<Rect> grip_resized(const Box& window, float dx, float dy, const SizeLimits& limits,
                                 float header_height, const Box& screen);

// A splitter path of a layout with `removed` taken out, turned into the path of the same split
// in the full layout. Nothing when the path leads to no split there or no split matches.
std::optional<std::vector<bool>> full_split_path(const Layout& full, const Layout& reduced,
                                                 const std::vector<bool>& path, PanelId removed);

}  // namespace folionix::tolvo_ui::docking

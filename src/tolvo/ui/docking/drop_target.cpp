/*
 * Resolves a panel drag into a docking action and works out how small or large groups and floating
 * windows may be. A drag begins with start_tab_drag, whose record goes to drop_outcome on later
 * pointer positions; that asks find_drop_target for a group first and turns to float_box only when
 * none accepts the panel. The size half folds panel limits up the layout tree in group_limits, and
 * floating_box and grip_resized apply such limits to a window. full_split_path stands apart and
 * maps a splitter path between two layouts. No state is kept between calls, so the caller holds
 * the drag record and passes it back in.
 */
#include "tolvo/ui/docking/drop_target.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace folionix::tolvo_ui::docking {

namespace {

constexpr float kGeometryLimit = static_cast<float>(kMaxGeometry);
// A floating window never gets narrower than this, nor lower than its header plus this.
constexpr float kFloatMinWidth = 40;
constexpr float kFloatMinBelowHeader = 20;

// All four edges count as inside, so a point on the border shared by two boxes lies in both.
bool contains(const Box& b, Point p) {
    return p.x >= b.min_x && p.x <= b.max_x && p.y >= b.min_y && p.y <= b.max_y;
}

// Only the upper end is bounded; a value that is not a number passes through unchanged, for
// floating_box to recognise later.
float capped(float v) {
    return std::isnan(v) ? v : std::min(v, kGeometryLimit);
}

// Builds the move that inserts the panel at a place in the strip. The scan stops at the first
// match, so it relies on the tabs being recorded from left to right.
std::optional<DropChoice> strip_choice(const DropTarget& target, const Box& strip, PanelId dragged,
                                       PanelId anchor, Point pointer) {
    if (!target.tabs_allowed)
        return std::nullopt;
    std::optional<PanelId> before;
    std::optional<float> insert_x;
    for (const TabRecord& tab : target.tabs) {
        // A tab without a usable rectangle has no centre to compare with, so it cannot become the
        // insertion point.
        if (!sound(tab.rect))
            continue;
        // A tab from 100 to 180 has its centre at 140: a pointer at 139 inserts before it, one at
        // 140 moves on to the next tab.
        if ((tab.rect.min_x + tab.rect.max_x) / 2 > pointer.x) {
            before = tab.panel;
            insert_x = tab.rect.min_x;
            break;
        }
    }
    // When no centre lies right of the pointer, the panel named in the placement stays empty and
    // only the marker needs a position.
    const float x = insert_x.value_or(target.tabs_end.value_or(strip.min_x));
    // The marker is two points wide around x and cut to the strip, so at the strip's left end only
    // its right half remains.
    const Box marker{std::max(x - 1, strip.min_x), strip.min_y, std::min(x + 1, strip.max_x),
                     strip.max_y};
    const Placement placement{Placement::Kind::Tab, before, Zone::Center};
    return DropChoice{DockAction::move(dragged, anchor, placement), {target.rect, marker}};
}

}  // namespace

std::optional<DropChoice> find_drop_target(std::span<const DropTarget> targets, PanelId dragged,
                                           Point pointer) {
    // A list over the limit is refused as a whole, not searched in part.
    if (targets.empty() || targets.size() > kMaxDropTargets || !std::isfinite(pointer.x) ||
        !std::isfinite(pointer.y)) {
        return std::nullopt;
    }
    // The search runs backwards because the last recorded group counts as the topmost; targets
    // must therefore be recorded from bottom to top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const DropTarget& target = *it;
        if (!sound(target.rect) || !contains(target.rect, pointer))
            continue;
        // The topmost group under the pointer decides alone.
        const auto other = std::find_if(target.panels.begin(), target.panels.end(),
                                        [&](PanelId p) { return p != dragged; });
        // The move needs a panel other than the dragged one to name its destination, so a group
        // holding nothing else is no target. Returning here, not continuing, keeps a group hidden
        // underneath from receiving the drop.
        if (target.tabs.size() > kMaxDropTargets || other == target.panels.end())
            return std::nullopt;
        const PanelId anchor = *other;
        // The strip is tested before the sides, since a strip along the group's top would
        // otherwise fall into the top edge zone.
        if (target.strip && sound(*target.strip) && contains(*target.strip, pointer))
            return strip_choice(target, *target.strip, dragged, anchor, pointer);

        std::optional<Zone> zone = Zone::Center;
        // The strip height is 0 because a pointer over the strip has already been dealt with.
        // Without side splits the whole body stays a centre zone.
        if (target.side_splits)
            zone = drop_zone_at(target.rect, 0, pointer);
        if (!zone)
            return std::nullopt;
        // Joining a group the panel is already in would change nothing, but its sides stay open to
        // it, which is how a tab is split out of its own group.
        if (*zone == Zone::Center) {
            const bool holds = std::find(target.panels.begin(), target.panels.end(), dragged) !=
                               target.panels.end();
            if (!target.tabs_allowed || holds)
                return std::nullopt;
        }
        const auto preview = zone_rect(target.rect, *zone);
        if (!preview)
            return std::nullopt;
        // A drop on the body is a Split placement even for the centre; the Tab kind is used only
        // for a place in the strip.
        const Placement placement{Placement::Kind::Split, std::nullopt, *zone};
        return DropChoice{DockAction::move(dragged, anchor, placement), {*preview, std::nullopt}};
    }
    return std::nullopt;
}

std::optional<DragState> start_tab_drag(Point press, const Box& tab, const Box& group,
                                        PanelId panel) {
    if (!std::isfinite(press.x) || !std::isfinite(press.y) || !sound(tab) || !sound(group))
        return std::nullopt;
    // Taken from the whole group, so the window a drop makes lies where the group lay relative
    // to the pointer, whichever of its tabs was pressed.
    const Point grab{press.x - group.min_x, press.y - group.min_y};
    // A press at (130, 58) in a group whose corner is at (100, 50) gives a grab offset of (30, 8).
    return DragState{press, tab, grab, panel, group};
}

Box lifted_box(const Box& group, const Box& screen) {
    constexpr float kLift = 24;
    const float x = group.min_x + kLift;
    const float y = group.min_y + kLift;
    // A group 300 wide at x 600 on a screen ending at 800 starts at 624 and keeps 176. The room is
    // negative when the group lies past the screen's edge, hence the lower bound of 1; the upper
    // bound is at least 1 too, because std::clamp needs its bounds in order.
    const float width = std::clamp(std::min(group.width(), screen.max_x - x), 1.0f,
                                   std::max(screen.width(), 1.0f));
    const float height = std::clamp(std::min(group.height(), screen.max_y - y), 1.0f,
                                    std::max(screen.height(), 1.0f));
    return clamp_rect(Box{x, y, x + width, y + height}, screen);
}

// With a grab offset of (30, 8), a pointer at (430, 208) puts the corner at (400, 200). The
// pointer must be finite, otherwise the width and height are lost in the subtraction inside
// clamp_rect.
Box float_box(const DragState& drag, Point pointer, const Box& screen) {
    const float x = pointer.x - drag.grab_offset.x;
    const float y = pointer.y - drag.grab_offset.y;
    return clamp_rect(Box{x, y, x + drag.group.width(), y + drag.group.height()}, screen);
}

// The result holds an action with a preview, an action with a float outline, or nothing at all.
DropOutcome drop_outcome(std::span<const DropTarget> targets, const DragState& drag, Point pointer,
                         bool floatable, bool dragged_floats, const Box& screen) {
    DropOutcome out;
    if (auto choice = find_drop_target(targets, drag.panel, pointer)) {
        out.action = std::move(choice->action);
        out.preview = choice->preview;
        return out;
    }
    // The flag governs floating only; a panel that may not float has already had its chance to
    // move onto a target above.
    if (!floatable || !std::isfinite(pointer.x) || !std::isfinite(pointer.y))
        return out;
    // Released over its own group, a docked panel stays; a floating one is re-created there.
    if (!dragged_floats && contains(drag.group, pointer))
        return out;
    const Box box = float_box(drag, pointer, screen);
    DockAction action;
    action.kind = DockAction::Kind::Float;
    action.panel = drag.panel;
    action.rect = {box.min_x, box.min_y, box.width(), box.height()};
    out.action = action;
    // The outline is the same box the action carries, so what is painted during the drag is what
    // the release creates.
    out.float_outline = box;
    return out;
}

bool headerless_group(std::span<const PanelId> panels, const PanelPolicy& caps) {
    // The count is tested first, so front is not reached for an empty group.
    if (panels.size() != 1 || !caps) return false;
    const PanelCaps one = caps(panels.front());
    return !one.movable && !one.floatable && !one.closable && !one.accepts_tabs;
}

SizeLimits panels_limits(std::span<const PanelId> panels, PanelLimits limits,
                         const GroupMetrics& metrics) {
    // The combined range is the overlap of the panels' ranges: the largest minimum and the
    // smallest maximum. The running value stands first in each comparison, so a panel limit that
    // is not a number is ignored.
    SizeLimits out{metrics.min_extent, metrics.min_extent, kGeometryLimit, kGeometryLimit};
    for (PanelId panel : panels) {
        const SizeLimits one = limits(panel);
        out.min_width = std::max(out.min_width, one.min_width);
        out.min_height = std::max(out.min_height, one.min_height);
        out.max_width = std::min(out.max_width, one.max_width);
        out.max_height = std::min(out.max_height, one.max_height);
    }
    // Where the ranges do not overlap the minimum wins: 100 to 300 combined with 400 to 500 gives
    // 400 to 400.
    out.max_width = std::max(out.max_width, out.min_width);
    out.max_height = std::max(out.max_height, out.min_height);
    // The header is added after the panels are combined, so it counts once per group: a minimum of
    // 40 with a header of 26 becomes 66.
    if (!headerless_group(panels, metrics.caps)) {
        out.min_height += metrics.header_height;
        out.max_height += metrics.header_height;
    }
    return {capped(out.min_width), capped(out.min_height), capped(out.max_width),
            capped(out.max_height)};
}

// Works from the leaves up and recurses once per level, which is why the depth of the tree must be
// bounded beforehand.
SizeLimits group_limits(const Node& node, PanelLimits limits, const GroupMetrics& metrics) {
    if (const auto* t = std::get_if<Tabs>(&node.value)) {
        // A group with no panel is its header alone, as wide as its neighbours leave it.
        if (t->panels.empty())
            return {0, capped(metrics.header_height), kGeometryLimit, kGeometryLimit};
        return panels_limits(t->panels, limits, metrics);
    }
    if (const auto* s = std::get_if<Stack>(&node.value)) {
        // Entries stand one below the other, each under its own header.
        std::vector<PanelId> panels;
        // Closed entries add only their header: two entries with headers of 26, one open with a
        // minimum of 100, need 152.
        float min_height = 0;
        for (const StackEntry& e : s->entries) {
            panels.push_back(e.panel);
            min_height += metrics.header_height;
            // The known value first: std::max keeps it when the panel's is not a number.
            if (e.open)
                min_height += std::max(metrics.min_extent, limits(e.panel).min_height);
        }
        // Only the width limits are kept from this call; it treats the panels as sharing one area,
        // so both heights are replaced.
        SizeLimits out = panels_limits(panels, limits, metrics);
        out.min_height = capped(min_height);
        out.max_height = kGeometryLimit;
        return out;
    }
    const auto& split = std::get<Split>(node.value);
    // A missing child counts as unrestricted, from 0 up to the default maximum.
    const SizeLimits a = split.first ? group_limits(*split.first, limits, metrics) : SizeLimits{};
    const SizeLimits b = split.second ? group_limits(*split.second, limits, metrics) : SizeLimits{};
    const float gap = metrics.splitter_width;
    SizeLimits out;
    // Lengths add up along the axis and the stricter limit holds across it: side by side, minimum
    // widths of 100 and 150 with a splitter of 4 need 254, while minimum heights of 80 and 120
    // need 120.
    if (split.axis == Axis::Horizontal) {
        out = {a.min_width + b.min_width + gap, std::max(a.min_height, b.min_height),
               a.max_width + b.max_width + gap, std::min(a.max_height, b.max_height)};
    } else {
        out = {std::max(a.min_width, b.min_width), a.min_height + b.min_height + gap,
               std::min(a.max_width, b.max_width), a.max_height + b.max_height + gap};
    }
    out.max_width = std::max(out.max_width, out.min_width);
    out.max_height = std::max(out.max_height, out.min_height);
    return {capped(out.min_width), capped(out.min_height), capped(out.max_width),
            capped(out.max_height)};
}

Box floating_box(const Rect& stored, const SizeLimits& limits, const Box& screen) {
    // A limit that is not a number leaves the stored value alone.
    const auto within = [](float v, float low, float high) {
        if (!std::isnan(low))
            v = std::max(v, low);
        if (!std::isnan(high))
            v = std::min(v, high);
        return v;
    };
    // The maximum is applied last and wins over a larger minimum. The screen comes after both, so
    // a small screen can still push the window below its minimum.
    const float w = within(stored[2], limits.min_width, limits.max_width);
    const float h = within(stored[3], limits.min_height, limits.max_height);
    return clamp_rect(Box{stored[0], stored[1], stored[0] + w, stored[1] + h}, screen);
}

std::optional<Rect> grip_resized(const Box& window, float dx, float dy, const SizeLimits& limits,
                                 float header_height, const Box& screen) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return std::nullopt;
    // The upper bounds win over the lower ones: the window never leaves the screen.
    const auto fit = [](float v, float low, float high) {
        // std::clamp would not do here, as it requires low not to exceed high, and a small screen
        // can break that: a minimum of 300 on a screen 250 wide gives 250.
        return std::min(std::max(v, low), high);
    };
    const float w = fit(window.width() + dx, std::max(limits.min_width, kFloatMinWidth),
                        std::min(limits.max_width, screen.width()));
    const float h =
        fit(window.height() + dy, std::max(limits.min_height, header_height + kFloatMinBelowHeader),
            std::min(limits.max_height, screen.height()));
    return Rect{window.min_x, window.min_y, w, h};
}

// Finds the split by content: each candidate in the full layout is stripped of the removed panel
// and compared with the split the path leads to. In a path, true stands for the second child.
std::optional<std::vector<bool>> full_split_path(const Layout& full, const Layout& reduced,
                                                 const std::vector<bool>& path, PanelId removed) {
    if (!reduced.root || !full.root)
        return std::nullopt;
    const Node* wanted = reduced.root.get();
    for (bool second : path) {
        const auto* s = std::get_if<Split>(&wanted->value);
        if (!s)
            return std::nullopt;
        wanted = second ? s->second.get() : s->first.get();
        if (!wanted)
            return std::nullopt;
    }
    if (!std::holds_alternative<Split>(wanted->value))
        return std::nullopt;

    // Works on a clone, so the full layout stays untouched; a null result means nothing was left
    // of the subtree.
    const auto without = [removed](const Node& n) {
        NodePtr copy = std::make_unique<Node>(n.clone());
        remove_from(copy, removed);
        return copy;
    };
    // Depth first, first child before second, without recursion.
    std::vector<std::pair<const Node*, std::vector<bool>>> pending{{full.root.get(), {}}};
    while (!pending.empty()) {
        auto [node, at] = std::move(pending.back());
        pending.pop_back();
        const auto* s = std::get_if<Split>(&node->value);
        if (!s || !s->first || !s->second)
            continue;
        // A split that loses a whole side with the panel cannot be the match, but its children are
        // still searched below.
        if (without(*s->first) && without(*s->second)) {
            const NodePtr reduced_node = without(*node);
            if (reduced_node && *reduced_node == *wanted)
                return at;
        }
        if (at.size() < kMaxDepth) {
            // The path is copied for the second child before the first child's entry takes the
            // original. The second is pushed first because entries are taken from the back.
            auto second = at;
            second.push_back(true);
            pending.emplace_back(s->second.get(), std::move(second));
            at.push_back(false);
            pending.emplace_back(s->first.get(), std::move(at));
        }
    }
    return std::nullopt;
}

}  // namespace folionix::tolvo_ui::docking

/*
 * Turns a DockAction into edits of a Layout. Layout::apply dispatches on the action's kind and
 * edits in place, so a step that fails late can leave the layout partly changed. Both
 * apply_checked overloads go through apply_checked_with, which validates, asks the policy if there
 * is one, runs apply on a copy, validates that copy and only then moves it over the original.
 */
#include "tolvo/ui/docking/dock_state.hpp"

#include "base/try.hpp"
#include "tolvo/ui/docking/dock_action.hpp"

#include <algorithm>

namespace folionix::tolvo_ui::docking {

namespace {

using K = DockAction::Kind;
using Outcome = std::expected<void, DockError>;

Outcome fail(DockError e) {
    return std::unexpected(e);
}

// The pointer leads into layout.floating, so it is good only until that vector next grows or
// shrinks.
Floating* window_holding(Layout& layout, PanelId p) {
    for (auto& f : layout.floating) {
        if (std::find(f.panels.begin(), f.panels.end(), p) != f.panels.end())
            return &f;
    }
    return nullptr;
}

// Anchor and placement are checked before anything is removed, so that a refusal by these checks
// leaves the layout as it was.
Outcome move_panel(Layout& layout, PanelId panel, PanelId anchor, const Placement& placement) {
    // Taking the panel out would take its own anchor away with it.
    if (panel == anchor)
        return fail(DockError::UnsupportedPlacement);
    if (!layout.holds(anchor))
        return fail(DockError::MissingDestination);
    if (placement.kind == Placement::Kind::Tab && placement.before) {
        if (*placement.before == panel) {
            // Before itself within its own group: already there.
            if (layout.same_group(panel, anchor))
                return {};
            return fail(DockError::UnsupportedPlacement);
        }
        // Both insert_beside versions append when `before` is not in the target's group, so
        // without this check a wrong neighbour would silently put the panel last.
        if (!layout.same_group(anchor, *placement.before)) {
            return fail(DockError::MissingDestination);
        }
    }
    // The returned entry carries open state and height, so a panel moved from one stack into
    // another keeps them. The insertion below can still fail, for instance beside an anchor in a
    // floating window, and then the panel is gone from this layout; apply_checked covers that by
    // working on a copy.
    auto entry = layout.remove_panel(panel);
    if (!entry)
        return fail(DockError::MissingSource);
    return layout.insert_beside(*entry, anchor, placement);
}

Outcome activate_panel(Layout& layout, PanelId panel) {
    if (layout.root && layout.root->activate(panel))
        return {};
    if (Floating* f = window_holding(layout, panel)) {
        // window_holding has found the panel in this window, so the difference is a valid index.
        f->active = std::find(f->panels.begin(), f->panels.end(), panel) - f->panels.begin();
        return {};
    }
    return fail(DockError::MissingSource);
}

Outcome open_panel(Layout& layout, PanelId panel, std::optional<PanelId> anchor) {
    // A panel already in the layout is brought to the front where it stands, and the anchor plays
    // no part.
    if (layout.holds(panel))
        return activate_panel(layout, panel);
    if (!anchor) {
        // With no anchor to go by, the panel can only become the root of an empty tree.
        if (layout.root)
            return fail(DockError::MissingDestination);
        layout.root = std::make_unique<Node>(Node::tabs(panel));
        return {};
    }
    if (Floating* f = window_holding(layout, *anchor)) {
        f->panels.push_back(panel);
        f->active = f->panels.size() - 1;
        return {};
    }
    if (!layout.root || !layout.root->insert_beside({panel, true, std::nullopt}, *anchor, {})) {
        return fail(DockError::MissingDestination);
    }
    return {};
}

Outcome open_panel_at(Layout& layout, PanelId panel, PanelId anchor, const Placement& placement) {
    // Turning this into a move keeps each panel in the layout at most once.
    if (layout.holds(panel))
        return move_panel(layout, panel, anchor, placement);
    if (placement.kind == Placement::Kind::Tab && placement.before &&
        !layout.same_group(anchor, *placement.before)) {
        return fail(DockError::MissingDestination);
    }
    return layout.insert_beside({panel, true, std::nullopt}, anchor, placement);
}

// Each path element picks a child, false the first and true the second: {true, false} leads from
// the root to its second child and then to that child's first. An empty path means the root
// itself, and the node reached has to be a split.
Outcome resize_split(Layout& layout, const std::vector<bool>& path, SplitSize size) {
    // The root is level 1, so a path of n steps ends at level n + 1. With n equal to kMaxDepth
    // that is one level deeper than validate accepts.
    if (path.size() >= kMaxDepth)
        return fail(DockError::LimitExceeded);
    if (!valid_size(size))
        return fail(DockError::InvalidGeometry);
    Node* n = layout.root.get();
    if (!n)
        return fail(DockError::MissingDestination);
    for (bool second : path) {
        auto* s = std::get_if<Split>(&n->value);
        if (!s)
            return fail(DockError::MissingDestination);
        n = second ? s->second.get() : s->first.get();
        if (!n)
            return fail(DockError::MissingDestination);
    }
    auto* s = std::get_if<Split>(&n->value);
    if (!s)
        return fail(DockError::MissingDestination);
    s->size = size;
    return {};
}

// Null for a floating panel and for one in a tab group, so the two stack actions report
// MissingSource for those.
StackEntry* stack_entry(Layout& layout, PanelId panel) {
    return layout.root ? layout.root->find_stack_entry(panel) : nullptr;
}

// The policy's verdict on an action, before anything changes.
bool allowed(const DockAction& a, const PanelPolicy& policy) {
    switch (a.kind) {
        case K::Move:
        case K::OpenAt:
            if (!policy(a.panel).movable)
                return false;
            // Joining the anchor's group needs the anchor's consent.
            return a.placement.beside() || !a.anchor || policy(*a.anchor).accepts_tabs;
        case K::Float: {
            const PanelCaps caps = policy(a.panel);
            return caps.floatable && caps.movable;
        }
        case K::MoveFloating:
            return policy(a.panel).movable;
        case K::Close:
            return policy(a.panel).closable;
        case K::Open:
            // Opening with an anchor puts the panel into the anchor's group, so the anchor has to
            // accept tabs.
            return !a.anchor || policy(*a.anchor).accepts_tabs;
        case K::Activate:
        case K::ResizeSplit:
        case K::SetStackOpen:
        case K::ResizeStack:
            return true;
    }
    return true;
}

Outcome apply_checked_with(Layout& layout, const DockAction& action, const PanelPolicy* policy) {
    // This comes first because the node operations recurse and rely on the depth limit that
    // validation enforces.
    FOLIONIX_TRY_VOID(layout.validate());
    if (policy && !allowed(action, *policy))
        return fail(DockError::PanelNotAllowed);
    Layout copy = layout;
    FOLIONIX_TRY_VOID(copy.apply(action));
    // apply itself counts no windows, panels or levels. This catches, for example, a Float that
    // brings the layout to kMaxFloating + 1 windows.
    FOLIONIX_TRY_VOID(copy.validate());
    layout = std::move(copy);
    return {};
}

}  // namespace

std::expected<void, DockError> Layout::apply(const DockAction& a) {
    switch (a.kind) {
        case K::Move:
        case K::OpenAt:
            if (!a.anchor)
                return fail(DockError::MissingDestination);
            return a.kind == K::Move ? move_panel(*this, a.panel, *a.anchor, a.placement)
                                     : open_panel_at(*this, a.panel, *a.anchor, a.placement);
        case K::Float:
            // Checked before the removal, so that a bad rectangle leaves the panel where it is.
            if (!valid_rect(a.rect))
                return fail(DockError::InvalidGeometry);
            if (!remove_panel(a.panel))
                return fail(DockError::MissingSource);
            // A panel that already floats among others leaves their window and gets one of its
            // own, with index 0 as the active tab.
            floating.push_back(Floating{{a.panel}, 0, a.rect});
            return {};
        case K::Close:
            if (!remove_panel(a.panel))
                return fail(DockError::MissingSource);
            return {};
        case K::Activate:
            return activate_panel(*this, a.panel);
        case K::Open:
            return open_panel(*this, a.panel, a.anchor);
        case K::MoveFloating: {
            if (!valid_rect(a.rect))
                return fail(DockError::InvalidGeometry);
            // The whole window takes the new rectangle, along with any other panels in it.
            Floating* f = window_holding(*this, a.panel);
            if (!f)
                return fail(DockError::MissingSource);
            f->rect = a.rect;
            return {};
        }
        case K::ResizeSplit:
            return resize_split(*this, a.path, a.size);
        case K::SetStackOpen: {
            StackEntry* e = stack_entry(*this, a.panel);
            if (!e)
                return fail(DockError::MissingSource);
            e->open = a.open;
            return {};
        }
        case K::ResizeStack: {
            if (!valid_height(a.height))
                return fail(DockError::InvalidGeometry);
            StackEntry* e = stack_entry(*this, a.panel);
            if (!e)
                return fail(DockError::MissingSource);
            e->height = a.height;
            return {};
        }
    }
    return {};
}

std::expected<void, DockError> Layout::apply_checked(const DockAction& action) {
    return apply_checked_with(*this, action, nullptr);
}

std::expected<void, DockError> Layout::apply_checked(const DockAction& action,
                                                     const PanelPolicy& policy) {
    return apply_checked_with(*this, action, &policy);
}

}  // namespace folionix::tolvo_ui::docking

/*
 * Guards and changes the window's DockState, in which a panel is either in the layout or possibly
 * in the hidden list with the Location it left. apply_change and set_panel_visible follow one
 * path: check the state, edit a copy through the layout's checked operations, check the copy, then
 * move it back. set_tools_panel_side chains these two on a further copy. check_layout is the
 * common gate and also tries out each hidden panel's return.
 */
#include "tolvo/ui/docking/layout_rules.hpp"

#include <algorithm>
#include <array>
#include <bitset>

namespace folionix::tolvo_ui::docking {

namespace {

using K = DockAction::Kind;

LayoutResult refuse(DockError e) {
    return std::unexpected(LayoutError{e});
}
LayoutResult refuse(LayoutRule r) {
    return std::unexpected(LayoutError{r});
}

// The document view sits alone in its tab group and never in a stack. Walks without recursion
// like validation does.
LayoutResult check_document_view_group(const Layout& layout) {
    std::vector<const Node*> todo;
    if (layout.root)
        todo.push_back(layout.root.get());
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (const auto* s = std::get_if<Split>(&n->value)) {
            if (s->second)
                todo.push_back(s->second.get());
            if (s->first)
                todo.push_back(s->first.get());
        } else if (const auto* t = std::get_if<Tabs>(&n->value)) {
            const bool has =
                std::find(t->panels.begin(), t->panels.end(), PanelId::Canvas) != t->panels.end();
            if (has && t->panels.size() > 1)
                return refuse(LayoutRule::DocumentViewShared);
        } else {
            // Even a stack whose sole entry is the document view is refused.
            for (const auto& e : std::get<Stack>(n->value).entries) {
                if (e.panel == PanelId::Canvas)
                    return refuse(LayoutRule::DocumentViewStacked);
            }
        }
    }
    return {};
}

void drop_hidden(DockState& state, PanelId panel) {
    std::erase_if(state.hidden, [&](const auto& h) { return h.first == panel; });
}

// Where a panel that is in the layout would return to after being closed.
std::expected<Location, DockError> location_for_close(const Layout& layout, PanelId panel) {
    // For a floating panel the window's rectangle, the next tab and the first other tab are
    // recorded. Closing B in {A, B, C} gives anchor A and before C. A panel alone in its window
    // gets no anchor and so returns as a window of its own.
    for (const auto& f : layout.floating) {
        auto it = std::find(f.panels.begin(), f.panels.end(), panel);
        if (it == f.panels.end())
            continue;
        Location l;
        l.floating = f.rect;
        if (it + 1 != f.panels.end())
            l.placement.before = *(it + 1);
        for (PanelId p : f.panels) {
            if (p != panel) {
                l.anchor = p;
                break;
            }
        }
        return l;
    }
    if (layout.root) {
        // The Location is computed from the tree as it stands, so the panel must still be docked
        // at this point.
        if (auto l = layout.root->location_of(panel))
            return *l;
    }
    return std::unexpected(DockError::MissingSource);
}

const PanelPolicy& policy() {
    // Built on the first call and shared by later ones.
    static const PanelPolicy p = panel_caps;
    return p;
}

}  // namespace

std::string_view LayoutError::to_string() const {
    if (const auto* e = std::get_if<DockError>(&why))
        return dock_error_text(*e);
    // Indexed by the value of LayoutRule, so the texts must stay in the order of its enumerators,
    // and a new rule needs a text at the same position and a larger array.
    static constexpr std::array<std::string_view, 6> texts = {
        "The panel layout must contain its document view and bounded hidden panels",
        "The document view cannot float",
        "The document view cannot share a tab group",
        "The document view cannot be collapsed",
        "A hidden panel has an invalid or duplicate identity",
        "A hidden panel cannot restore over the document view",
    };
    return texts[static_cast<std::size_t>(std::get<LayoutRule>(why))];
}

PanelCaps panel_caps(PanelId panel) {
    if (panel == PanelId::Canvas)
        return {false, false, false, false};
    return {true, true, true, true};
}

DockState default_layout() {
    DockState state;
    // Two nested splits: the outer one sizes its first child, Tools, and the inner one its second,
    // Inspector. Closing Tools makes the outer split collapse, and the inner one becomes the root
    // with its size intact.
    state.layout.root = std::make_unique<Node>(Node::horizontal_split(
        {SplitSize::Kind::FixedFirst, kDefaultToolsWidth}, Node::tabs(PanelId::Tools),
        Node::horizontal_split({SplitSize::Kind::FixedSecond, kDefaultInspectorWidth},
                               Node::tabs(PanelId::Canvas),
                               Node::tabs(PanelId::Inspector))));
    return state;
}

LayoutResult check_layout(const DockState& state) {
    // Comes first because the lookups and trial restores below recurse through the tree and need
    // its depth bounded.
    if (auto ok = state.layout.validate(); !ok)
        return refuse(ok.error());
    // One rule stands for both cases, a missing document view and too many hidden panels, and its
    // text names both.
    if (!state.layout.holds(PanelId::Canvas) || state.hidden.size() > kMaxHidden) {
        return refuse(LayoutRule::MissingDocumentView);
    }
    for (const auto& f : state.layout.floating) {
        if (std::find(f.panels.begin(), f.panels.end(), PanelId::Canvas) != f.panels.end()) {
            return refuse(LayoutRule::DocumentViewFloats);
        }
    }
    if (auto ok = check_document_view_group(state.layout); !ok)
        return ok;
    std::bitset<kPanelCount> seen;
    for (const auto& [panel, location] : state.hidden) {
        const auto i = static_cast<std::size_t>(panel);
        // A hidden panel is in the hidden list once, is absent from the layout, and is not the
        // document view.
        if (panel == PanelId::Canvas || state.layout.holds(panel) || seen[i]) {
            return refuse(LayoutRule::BadHiddenPanel);
        }
        seen[i] = true;
        // Returning there would make the panel a tab in the document view's group. A location
        // without an anchor compares unequal and passes.
        if (location.anchor == PanelId::Canvas && !location.placement.beside()) {
            return refuse(LayoutRule::HiddenOverDocumentView);
        }
        // The place it would return to must make sense; a vanished anchor is fine, since
        // showing the panel then falls back to docking it beside the document view.
        Layout trial = state.layout;
        // Each hidden panel is tried alone against the present layout, on a fresh copy, so the
        // order of the list does not matter.
        auto restored = trial.restore(panel, location);
        if (!restored && restored.error() != DockError::MissingDestination) {
            return refuse(restored.error());
        }
    }
    return {};
}

LayoutResult apply_change(DockState& state, const DockAction& action) {
    if (auto ok = check_layout(state); !ok)
        return ok;
    DockState copy = state;
    // The entry goes before the panel is opened, since check_layout refuses a panel that is both
    // shown and hidden.
    if (action.kind == K::Open || action.kind == K::OpenAt) {
        drop_hidden(copy, action.panel);
    } else if (action.kind == K::Close) {
        if (auto ok = copy.layout.validate(); !ok)
            return refuse(ok.error());
        // Read while the panel is still in place; after the close its neighbours could no longer
        // be told.
        auto location = location_for_close(copy.layout, action.panel);
        if (!location)
            return refuse(location.error());
        drop_hidden(copy, action.panel);
        copy.hidden.emplace_back(action.panel, std::move(*location));
    }
    // The policy is asked here, after the hidden list was edited. Closing the document view thus
    // records a location first, but the refusal discards the copy along with it.
    if (auto ok = copy.layout.apply_checked(action, policy()); !ok)
        return refuse(ok.error());
    if (auto ok = check_layout(copy); !ok)
        return ok;
    state = std::move(copy);
    return {};
}

LayoutResult set_panel_visible(DockState& state, PanelId panel, bool visible) {
    // Nothing to change means success at once, without checking the state.
    if (state.layout.holds(panel) == visible)
        return {};
    if (!visible)
        return apply_change(state, DockAction::of(K::Close, panel));
    if (auto ok = check_layout(state); !ok)
        return ok;
    DockState copy = state;
    std::optional<Location> location;
    // The location is copied out before drop_hidden erases the entry it comes from.
    for (const auto& [p, l] : copy.hidden) {
        if (p == panel) {
            location = l;
            break;
        }
    }
    drop_hidden(copy, panel);
    if (location && location->floating && location->anchor) {
        const PanelId anchor = *location->anchor;
        const bool anchor_floats = std::any_of(
            copy.layout.floating.begin(), copy.layout.floating.end(), [&](const Floating& f) {
                return std::find(f.panels.begin(), f.panels.end(), anchor) != f.panels.end();
            });
        // With its anchor docked or closed, restore would report MissingDestination and the panel
        // would end up docked. Without an anchor, the recorded rectangle opens a new window.
        if (!anchor_floats) {
            // Its window is gone: it comes back as a floating window of its own.
            location->anchor.reset();
            location->placement = Placement{};
        }
    }
    // restore works on a copy of its own, so after a failure copy.layout is unchanged and the
    // fallback can start from it.
    if (!location || !copy.layout.restore(panel, *location)) {
        // Beside the document view, on the side and at the width it had when it was closed; a
        // panel with no such memory gets its place in the default layout.
        const bool tools = panel == PanelId::Tools;
        Zone zone = tools ? Zone::Left : Zone::Right;
        SplitSize size = tools ? SplitSize{SplitSize::Kind::FixedFirst, kDefaultToolsWidth}
                               : SplitSize{SplitSize::Kind::FixedSecond, kDefaultInspectorWidth};
        // Side and size are taken over together, because a size kind such as FixedFirst refers to
        // one child of the split and fits only the side it was recorded on.
        if (location && !location->floating && location->placement.beside() && location->size) {
            zone = location->placement.zone;
            size = *location->size;
        }
        const auto fallback = DockAction::open_at(panel, PanelId::Canvas,
                                                  {Placement::Kind::Split, std::nullopt, zone});
        if (auto ok = copy.layout.apply_checked(fallback, policy()); !ok) {
            return refuse(ok.error());
        }
        // The fallback split starts at ratio 0.5. Tools without a memory lands left of the
        // document view as first child, and FixedFirst with 272 then sets its width.
        if (copy.layout.root)
            copy.layout.root->set_size_beside(panel, size);
    }
    if (auto ok = check_layout(copy); !ok)
        return ok;
    state = std::move(copy);
    return {};
}

bool tools_panel_side(const DockState& state) {
    const auto on_right = [](const std::optional<Location>& l) {
        // Only a split to the right counts; a place among tabs does not.
        return l && l->placement.kind == Placement::Kind::Split && l->placement.zone == Zone::Right;
    };
    if (state.layout.validate() && state.layout.holds(PanelId::Tools)) {
        for (const auto& f : state.layout.floating) {
            if (std::find(f.panels.begin(), f.panels.end(), PanelId::Tools) != f.panels.end()) {
                // A floating tools panel counts as not on the right.
                return false;
            }
        }
        // location_of describes the innermost split with a neighbour. In the default layout Tools
        // is the first child of a horizontal split, which gives Left and so false.
        return state.layout.root && on_right(state.layout.root->location_of(PanelId::Tools));
    }
    for (const auto& [panel, location] : state.hidden) {
        if (panel == PanelId::Tools)
            return on_right(location);
    }
    return false;
}

LayoutResult set_tools_panel_side(DockState& state, bool right) {
    // Every step works on one copy, so a step that fails after others succeeded leaves the
    // state as it was rather than half moved.
    DockState copy = state;
    const bool was_shown = copy.layout.holds(PanelId::Tools);
    // A move needs a panel that is in the layout, so a hidden one is shown first.
    if (auto ok = set_panel_visible(copy, PanelId::Tools, true); !ok)
        return ok;
    // On the right the panel goes outside the inspector when there is one: from the default layout
    // the order becomes Canvas, Inspector, Tools. Otherwise it docks directly beside the document
    // view.
    const bool beside_inspector = right && copy.layout.holds(PanelId::Inspector);
    const auto move =
        DockAction::move(PanelId::Tools, beside_inspector ? PanelId::Inspector : PanelId::Canvas,
                         {Placement::Kind::Split, std::nullopt, right ? Zone::Right : Zone::Left});
    if (auto ok = apply_change(copy, move); !ok)
        return ok;
    if (!was_shown && copy.layout.holds(PanelId::Tools)) {
        // Hidden again, so that its hidden location records the new side.
        auto ok = apply_change(copy, DockAction::of(K::Close, PanelId::Tools));
        if (!ok)
            return ok;
    }
    state = std::move(copy);
    return {};
}

}  // namespace folionix::tolvo_ui::docking

/*
 * Puts a closed panel back at a recorded Location. Layout::restore checks its input, lets place()
 * dock or float the panel in a copy, sets the stack state on top and validates the result before
 * the copy replaces the layout. A failure on the way leaves the layout untouched.
 */
#include "tolvo/ui/docking/dock_state.hpp"

#include "base/try.hpp"
#include "tolvo/ui/docking/dock_action.hpp"

#include <algorithm>
#include <bitset>

namespace folionix::tolvo_ui::docking {

namespace {

bool any_window_holds(const Layout& layout, PanelId p) {
    return std::any_of(layout.floating.begin(), layout.floating.end(), [&](const Floating& f) {
        return std::find(f.panels.begin(), f.panels.end(), p) != f.panels.end();
    });
}

bool distinct(const std::vector<PanelId>& panels) {
    std::bitset<kPanelCount> seen;
    for (PanelId p : panels) {
        const auto i = static_cast<std::size_t>(p);
        if (seen[i])
            return false;
        seen[i] = true;
    }
    return true;
}

// Puts the panel back into `copy` at the location's place, stack information aside.
std::expected<void, DockError> place(Layout& copy, PanelId panel, const Location& l) {
    if (l.floating) {
        if (!valid_rect(*l.floating))
            return std::unexpected(DockError::InvalidGeometry);
        if (!l.anchor) {
            copy.floating.push_back(Floating{{panel}, 0, *l.floating});
            return {};
        }
        // A docked anchor is refused here, because open_at would accept it and dock a panel that
        // was recorded as floating.
        if (!any_window_holds(copy, *l.anchor))
            return std::unexpected(DockError::MissingDestination);
        return copy.apply(DockAction::open_at(panel, *l.anchor, l.placement));
    }
    if (!l.anchor) {
        if (copy.root)
            return std::unexpected(DockError::MissingDestination);
        copy.root = std::make_unique<Node>(Node::tabs(panel));
        return {};
    }
    if (!copy.holds(*l.anchor))
        return std::unexpected(DockError::MissingDestination);
    // The siblings are all the panels that filled the other half of the split, perhaps several
    // groups. With the default layout, closed Tools has {Canvas, Inspector}; split_group wraps the
    // node holding exactly those two, whereas open_at would split Canvas's group alone.
    if (l.placement.beside() && !l.sibling.empty()) {
        if (l.sibling.size() > kMaxPanels)
            return std::unexpected(DockError::LimitExceeded);
        const bool has_anchor =
            std::find(l.sibling.begin(), l.sibling.end(), *l.anchor) != l.sibling.end();
        if (!distinct(l.sibling) || !has_anchor) {
            return std::unexpected(DockError::UnsupportedPlacement);
        }
        const SplitSize size = l.size.value_or(SplitSize{SplitSize::Kind::Ratio, 0.5f});
        if (!copy.root || !copy.root->split_group(panel, l.sibling, l.placement.zone, size)) {
            return std::unexpected(DockError::MissingDestination);
        }
        return {};
    }
    FOLIONIX_TRY_VOID(copy.apply(DockAction::open_at(panel, *l.anchor, l.placement)));
    // insert_beside starts a new split at ratio 0.5, so the recorded size has to be set
    // afterwards. If the panel joined a group instead, nothing is changed.
    if (l.size && copy.root)
        copy.root->set_size_beside(panel, *l.size);
    return {};
}

}  // namespace

std::expected<void, DockError> Layout::restore(PanelId panel, const Location& location) {
    FOLIONIX_TRY_VOID(validate());
    if (holds(panel))
        return std::unexpected(DockError::DuplicatePanel);
    // Tested before placing, so that a bad size or height is reported even when the anchor has
    // vanished.
    if ((location.size && !valid_size(*location.size)) ||
        (location.stack && !valid_height(location.stack->second))) {
        return std::unexpected(DockError::InvalidGeometry);
    }
    Layout copy = *this;
    FOLIONIX_TRY_VOID(place(copy, panel, location));
    if (location.stack && copy.root) {
        // Has to follow place(), since set_size_beside recognises the panel only as a lone tab. If
        // the panel shares a tab group, it stays a tab and the lookup below yields null.
        copy.root->make_stack(panel);
        if (StackEntry* e = copy.root->find_stack_entry(panel)) {
            e->open = location.stack->first;
            e->height = location.stack->second;
        }
    }
    FOLIONIX_TRY_VOID(copy.validate());
    *this = std::move(copy);
    return {};
}

}  // namespace folionix::tolvo_ui::docking

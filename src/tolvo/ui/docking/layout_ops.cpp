/*
 * Implements the Layout operations that span both the docked tree and the floating windows.
 * remove_panel hands out a StackEntry that insert_beside can put back elsewhere, and both keep the
 * active index of the touched window on a real panel. Work inside the tree is passed on to the
 * node functions, while validate checks tree and windows together against the limits.
 */
#include "tolvo/ui/docking/dock_state.hpp"

#include "base/try.hpp"

#include <algorithm>
#include <bitset>

namespace folionix::tolvo_ui::docking {

namespace {

bool window_holds(const Floating& f, PanelId p) {
    return std::find(f.panels.begin(), f.panels.end(), p) != f.panels.end();
}

// The identifiers met so far while validating, with the limit on their number.
struct SeenPanels {
    // Indexed by the panel's numeric value, which has to be below kPanelCount because operator[]
    // on a bitset does no range check.
    std::bitset<kPanelCount> seen;
    std::size_t count = 0;

    std::expected<void, DockError> add(PanelId p) {
        // The limit is tested before the duplicate, so once kMaxPanels panels are counted a
        // further one gives LimitExceeded even if it is a repeat.
        if (count >= kMaxPanels)
            return std::unexpected(DockError::LimitExceeded);
        const auto i = static_cast<std::size_t>(p);
        if (seen[i])
            return std::unexpected(DockError::DuplicatePanel);
        seen[i] = true;
        ++count;
        return {};
    }
};

}  // namespace

// Also true for a panel compared with itself, as long as the layout holds it.
bool Layout::same_group(PanelId a, PanelId b) const {
    if (root && root->same_group(a, b))
        return true;
    return std::any_of(floating.begin(), floating.end(),
                       [&](const Floating& f) { return window_holds(f, a) && window_holds(f, b); });
}

std::optional<StackEntry> Layout::remove_panel(PanelId panel) {
    if (auto removed = remove_from(root, panel))
        return removed;
    for (auto& f : floating) {
        auto it = std::find(f.panels.begin(), f.panels.end(), panel);
        if (it == f.panels.end())
            continue;
        // Position and shown panel are noted before the erase, which shifts the later indices.
        // With {A, B, C} and C active, removing A finds C again at index 1. Removing C itself
        // finds nothing, and min(2, 1) makes B active.
        const std::size_t removed_at = it - f.panels.begin();
        std::optional<PanelId> shown;
        if (f.active < f.panels.size())
            shown = f.panels[f.active];
        f.panels.erase(it);
        auto still = shown ? std::find(f.panels.begin(), f.panels.end(), *shown) : f.panels.end();
        if (still != f.panels.end()) {
            f.active = still - f.panels.begin();
        } else if (!f.panels.empty()) {
            f.active = std::min(removed_at, f.panels.size() - 1);
        }
        // Validation refuses a window without panels, so an emptied one goes at once. The erase
        // can invalidate f and the loop's iterators, hence the return straight after it.
        std::erase_if(floating, [](const Floating& w) { return w.panels.empty(); });
        // Windows keep no stack state, so the entry is open and has no height.
        return StackEntry{panel, true, std::nullopt};
    }
    return std::nullopt;
}

std::expected<void, DockError> Layout::insert_beside(const StackEntry& entry, PanelId target,
                                                     const Placement& placement) {
    for (auto& f : floating) {
        if (!window_holds(f, target))
            continue;
        // A window is a flat list of tabs and cannot be split.
        if (placement.beside())
            return std::unexpected(DockError::UnsupportedPlacement);
        auto at = f.panels.end();
        if (placement.kind == Placement::Kind::Split) {
            // A Split placement that does not count as beside means directly after the target; a
            // Tab placement goes in front of `before`, or last if there is none.
            at = std::find(f.panels.begin(), f.panels.end(), target) + 1;
        } else if (placement.before) {
            at = std::find(f.panels.begin(), f.panels.end(), *placement.before);
        }
        const auto inserted = f.panels.insert(at, entry.panel);
        // The newcomer becomes the visible tab of the window.
        f.active = inserted - f.panels.begin();
        return {};
    }
    if (!root || !root->insert_beside(entry, target, placement)) {
        return std::unexpected(DockError::MissingDestination);
    }
    return {};
}

std::expected<void, DockError> Layout::validate() const {
    if (floating.size() > kMaxFloating)
        return std::unexpected(DockError::LimitExceeded);
    // One record serves the tree and the windows, so a panel that is docked and also floats counts
    // as a duplicate.
    SeenPanels seen;
    // An explicit list instead of recursion, so that a tree of any depth can be measured and
    // refused without using up the call stack.
    std::vector<std::pair<const Node*, std::size_t>> todo;
    if (root)
        todo.emplace_back(root.get(), 1);
    std::size_t visited = 0;
    while (!todo.empty()) {
        auto [n, level] = todo.back();
        todo.pop_back();
        if (level > kMaxDepth || ++visited > kMaxNodes) {
            return std::unexpected(DockError::LimitExceeded);
        }
        if (const auto* t = std::get_if<Tabs>(&n->value)) {
            if (t->panels.size() > kMaxPanels)
                return std::unexpected(DockError::LimitExceeded);
            // An empty tab group in the tree passes if its active index is 0. Floating windows are
            // held to a stricter rule below and need at least one panel.
            if (t->active >= t->panels.size() && !(t->panels.empty() && t->active == 0)) {
                return std::unexpected(DockError::ActiveTabOutOfBounds);
            }
            for (PanelId p : t->panels)
                FOLIONIX_TRY_VOID(seen.add(p));
        } else if (const auto* st = std::get_if<Stack>(&n->value)) {
            if (st->entries.size() > kMaxPanels)
                return std::unexpected(DockError::LimitExceeded);
            for (const auto& e : st->entries) {
                if (!valid_height(e.height))
                    return std::unexpected(DockError::InvalidGeometry);
                FOLIONIX_TRY_VOID(seen.add(e.panel));
            }
        } else {
            const auto& s = std::get<Split>(n->value);
            if (!valid_size(s.size))
                return std::unexpected(DockError::InvalidGeometry);
            // The first child is handled first, so it is pushed last.
            if (s.second)
                todo.emplace_back(s.second.get(), level + 1);
            if (s.first)
                todo.emplace_back(s.first.get(), level + 1);
        }
    }
    for (const auto& f : floating) {
        if (!valid_rect(f.rect) || f.panels.empty()) {
            return std::unexpected(DockError::InvalidGeometry);
        }
        if (f.panels.size() > kMaxPanels)
            return std::unexpected(DockError::LimitExceeded);
        if (f.active >= f.panels.size())
            return std::unexpected(DockError::ActiveTabOutOfBounds);
        for (PanelId p : f.panels)
            FOLIONIX_TRY_VOID(seen.add(p));
    }
    return {};
}

}  // namespace folionix::tolvo_ui::docking

/*
 * Searches and reshapes the docking tree, whose inner nodes are splits and whose leaves are tab
 * groups or stacks. Most lookups and edits first find the leaf that holds a panel through
 * find_group. remove_from collapses splits that lose a child, while split_around creates them.
 * location_of records where a panel sits, and split_group, set_size_beside and make_stack later
 * rebuild that place from the record.
 */
#include "tolvo/ui/docking/dock_state.hpp"

#include <algorithm>

// Operations on one subtree of the docking tree. They recurse; layouts reach them only after
// validation has bounded the depth.
namespace folionix::tolvo_ui::docking {

namespace {

bool group_holds(const Node& n, PanelId p) {
    if (const auto* t = std::get_if<Tabs>(&n.value)) {
        return std::find(t->panels.begin(), t->panels.end(), p) != t->panels.end();
    }
    if (const auto* s = std::get_if<Stack>(&n.value)) {
        return std::any_of(s->entries.begin(), s->entries.end(),
                           [&](const StackEntry& e) { return e.panel == p; });
    }
    return false;
}

// The tab group or stack that holds a panel.
Node* find_group(Node& n, PanelId p) {
    // Depth first, first child before second. The result points into the tree and is null if no
    // leaf holds the panel.
    if (auto* s = std::get_if<Split>(&n.value)) {
        if (s->first) {
            if (Node* g = find_group(*s->first, p))
                return g;
        }
        return s->second ? find_group(*s->second, p) : nullptr;
    }
    return group_holds(n, p) ? &n : nullptr;
}

const Node* find_group(const Node& n, PanelId p) {
    // The cast only lets both versions share one search, which changes nothing.
    return find_group(const_cast<Node&>(n), p);
}

bool is_single_tab(const Node* n, PanelId p) {
    // Split children may be null, so callers can pass them on untested.
    if (!n)
        return false;
    const auto* t = std::get_if<Tabs>(&n->value);
    return t && t->panels.size() == 1 && t->panels[0] == p;
}

Axis axis_of(Zone zone) {
    return zone == Zone::Left || zone == Zone::Right ? Axis::Horizontal : Axis::Vertical;
}

// Together with axis_of this turns a zone into a split: Right gives a horizontal split with the
// new group second, Top a vertical one with the new group first.
bool new_group_first(Zone zone) {
    return zone == Zone::Left || zone == Zone::Top;
}

// Replaces `n` by a split of a new group holding only `panel` and the old contents of `n`.
void split_around(Node& n, PanelId panel, Zone zone, SplitSize size) {
    // The old contents move to a new node while `n` keeps its address, so the parent's pointer to
    // it stays valid. Tools put Left of a group {Canvas} turns `n` into a split of {Tools} and
    // {Canvas}.
    auto old = std::make_unique<Node>(std::move(n));
    auto fresh = std::make_unique<Node>(Node::tabs(panel));
    Split split{axis_of(zone), size, nullptr, nullptr};
    if (new_group_first(zone)) {
        split.first = std::move(fresh);
        split.second = std::move(old);
    } else {
        split.first = std::move(old);
        split.second = std::move(fresh);
    }
    n.value = std::move(split);
}

}  // namespace

std::optional<PanelId> Node::first_panel() const {
    if (const auto* s = std::get_if<Split>(&value)) {
        if (s->first) {
            // The first half may hold no panels, as an empty tab group is allowed, and then the
            // second half is asked.
            if (auto p = s->first->first_panel())
                return p;
        }
        return s->second ? s->second->first_panel() : std::nullopt;
    }
    if (const auto* t = std::get_if<Tabs>(&value)) {
        return t->panels.empty() ? std::nullopt : std::optional(t->panels.front());
    }
    const auto& entries = std::get<Stack>(value).entries;
    return entries.empty() ? std::nullopt : std::optional(entries.front().panel);
}

void Node::collect_panels(std::vector<PanelId>& out) const {
    // The order is the one first_panel follows, so the first panel collected is the one it
    // returns.
    if (const auto* s = std::get_if<Split>(&value)) {
        if (s->first)
            s->first->collect_panels(out);
        if (s->second)
            s->second->collect_panels(out);
    } else if (const auto* t = std::get_if<Tabs>(&value)) {
        out.insert(out.end(), t->panels.begin(), t->panels.end());
    } else {
        for (const auto& e : std::get<Stack>(value).entries)
            out.push_back(e.panel);
    }
}

StackEntry* Node::find_stack_entry(PanelId panel) {
    Node* g = find_group(*this, panel);
    if (!g)
        return nullptr;
    auto* s = std::get_if<Stack>(&g->value);
    if (!s)
        return nullptr;
    for (auto& e : s->entries) {
        if (e.panel == panel)
            return &e;
    }
    return nullptr;
}

bool Node::activate(PanelId panel) {
    Node* g = find_group(*this, panel);
    if (!g)
        return false;
    if (auto* t = std::get_if<Tabs>(&g->value)) {
        // find_group guarantees the panel is in this group, so the index is in range.
        t->active = std::find(t->panels.begin(), t->panels.end(), panel) - t->panels.begin();
    } else {
        // Not null here: the group is no tab group, and it holds the panel. Other entries of the
        // stack keep their state.
        find_stack_entry(panel)->open = true;
    }
    return true;
}

bool Node::same_group(PanelId a, PanelId b) const {
    const Node* g = find_group(*this, a);
    return g && group_holds(*g, b);
}

bool Node::insert_beside(const StackEntry& entry, PanelId target, const Placement& placement) {
    Node* g = find_group(*this, target);
    if (!g)
        return false;
    // Only the panel is carried over here; the entry's open state and height are dropped, since a
    // tab group has no room for them.
    if (placement.beside()) {
        // A new panel always gets a tab group of its own, also beside a stack.
        split_around(*g, entry.panel, placement.zone, {SplitSize::Kind::Ratio, 0.5f});
        return true;
    }
    std::vector<PanelId> order;
    // `g` is a leaf, so a position in this list is also an index into its tabs or entries. In {A,
    // B, C} with target A, a Split placement gives 1, before C gives 2, and neither gives 3, the
    // end.
    g->collect_panels(order);
    std::size_t at = order.size();
    if (placement.kind == Placement::Kind::Split) {
        at = std::find(order.begin(), order.end(), target) - order.begin() + 1;
    } else if (placement.before) {
        at = std::find(order.begin(), order.end(), *placement.before) - order.begin();
    }
    if (auto* t = std::get_if<Tabs>(&g->value)) {
        t->panels.insert(t->panels.begin() + static_cast<std::ptrdiff_t>(at), entry.panel);
        t->active = at;
    } else {
        auto& entries = std::get<Stack>(g->value).entries;
        // The whole entry goes in, so a stack takes over the given open state and height.
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    return true;
}

// Takes the owning pointer by reference because it may have to reset it or hand it another node.
// The tree is unchanged when the panel is not found.
std::optional<StackEntry> remove_from(NodePtr& node, PanelId panel) {
    if (!node)
        return std::nullopt;
    if (auto* s = std::get_if<Split>(&node->value)) {
        auto removed = remove_from(s->first, panel);
        if (!removed)
            removed = remove_from(s->second, panel);
        if (!removed)
            return std::nullopt;
        if (!s->first || !s->second) {
            // A split whose child vanished gives way to the other child (or vanishes too).
            NodePtr rest = s->first ? std::move(s->first) : std::move(s->second);
            // This destroys the split that `s` points into, so `s` must not be used from here on.
            node = std::move(rest);
        }
        return removed;
    }
    if (auto* t = std::get_if<Tabs>(&node->value)) {
        auto it = std::find(t->panels.begin(), t->panels.end(), panel);
        if (it == t->panels.end())
            return std::nullopt;
        const std::size_t removed_at = it - t->panels.begin();
        std::optional<PanelId> shown;
        if (t->active < t->panels.size())
            shown = t->panels[t->active];
        t->panels.erase(it);
        // An emptied group removes itself, and the null pointer tells the split above to collapse.
        if (t->panels.empty()) {
            node.reset();
        } else {
            // The shown tab stays shown, wherever it has shifted to. If it was the one removed,
            // its successor takes over: {A, B, C} with A active becomes {B, C} at min(0, 1) = 0,
            // which is B.
            auto still = std::find(t->panels.begin(), t->panels.end(), shown.value_or(panel));
            t->active = shown && shown != panel && still != t->panels.end()
                            ? static_cast<std::uint64_t>(still - t->panels.begin())
                            : std::min(removed_at, t->panels.size() - 1);
        }
        return StackEntry{panel, true, std::nullopt};
    }
    auto& entries = std::get<Stack>(node->value).entries;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const StackEntry& e) { return e.panel == panel; });
    if (it == entries.end())
        return std::nullopt;
    // Copied before the erase, because the caller needs its open state and height to insert it
    // elsewhere.
    StackEntry removed = *it;
    entries.erase(it);
    if (entries.empty())
        node.reset();
    return removed;
}

std::optional<Location> Node::location_of(PanelId panel) const {
    if (const auto* s = std::get_if<Split>(&value)) {
        // False also when neither half holds the panel; the search in the second half then ends
        // with no location.
        const bool in_first = s->first && find_group(*s->first, panel);
        const NodePtr& inner_node = in_first ? s->first : s->second;
        const NodePtr& other = in_first ? s->second : s->first;
        if (!inner_node)
            return std::nullopt;
        auto inner = inner_node->location_of(panel);
        // An anchor found deeper wins, so the nearest neighbour describes the place. In the
        // default layout Inspector gets anchor Canvas, zone Right and size 330 from the inner
        // split, and the outer split passes that on.
        if (!inner || inner->anchor)
            return inner;
        const auto anchor = other ? other->first_panel() : std::nullopt;
        // The other half holds no panels, so the location stays without an anchor and a split
        // further up may still supply one.
        if (!anchor)
            return inner;
        Location l;
        const bool horizontal = s->axis == Axis::Horizontal;
        const Zone zone = in_first ? (horizontal ? Zone::Left : Zone::Top)
                                   : (horizontal ? Zone::Right : Zone::Bottom);
        l.placement = {Placement::Kind::Split, std::nullopt, zone};
        l.anchor = anchor;
        l.size = s->size;
        // Keeps all the panels of the other half, so that restoring can wrap that half as a whole,
        // not just the anchor's group.
        other->collect_panels(l.sibling);
        // The new location replaces the inner one, so the state of a stack with a single entry has
        // to be carried along.
        l.stack = inner->stack;
        return l;
    }
    std::vector<PanelId> order;
    collect_panels(order);
    auto it = std::find(order.begin(), order.end(), panel);
    if (it == order.end())
        return std::nullopt;
    Location l;
    // The last panel of a group has no `before` and will be appended when it returns.
    if (it + 1 != order.end())
        l.placement.before = *(it + 1);
    for (PanelId p : order) {
        if (p != panel) {
            l.anchor = p;
            break;
        }
    }
    if (const auto* st = std::get_if<Stack>(&value)) {
        // The list was collected from this stack alone, so positions in it match its entries.
        const auto& e = st->entries[it - order.begin()];
        l.stack = std::pair{e.open, e.height};
    }
    return l;
}

void Node::make_stack(PanelId panel) {
    if (auto* s = std::get_if<Split>(&value)) {
        if (s->first)
            s->first->make_stack(panel);
        if (s->second)
            s->second->make_stack(panel);
    } else if (is_single_tab(this, panel)) {
        value = Stack{{StackEntry{panel, true, std::nullopt}}};
    }
}

bool Node::set_size_beside(PanelId panel, SplitSize size) {
    auto* s = std::get_if<Split>(&value);
    if (!s)
        return false;
    // A size belongs to the split, so it is set on the parent of the panel's own group. A panel
    // that shares its group, or is in a stack, matches nowhere and the result is false.
    if (is_single_tab(s->first.get(), panel) || is_single_tab(s->second.get(), panel)) {
        s->size = size;
        return true;
    }
    return (s->first && s->first->set_size_beside(panel, size)) ||
           (s->second && s->second->set_size_beside(panel, size));
}

bool Node::split_group(PanelId panel, const std::vector<PanelId>& set, Zone zone, SplitSize size) {
    std::vector<PanelId> mine;
    collect_panels(mine);
    const bool matches =
        mine.size() == set.size() && std::all_of(mine.begin(), mine.end(), [&](PanelId p) {
            return std::find(set.begin(), set.end(), p) != set.end();
        });
    // Tested before descending, so the outermost node with exactly these panels is the one
    // wrapped, and inner splits stay whole.
    if (matches) {
        split_around(*this, panel, zone, size);
        return true;
    }
    auto* s = std::get_if<Split>(&value);
    if (!s)
        return false;
    return (s->first && s->first->split_group(panel, set, zone, size)) ||
           (s->second && s->second->split_group(panel, set, zone, size));
}

}  // namespace folionix::tolvo_ui::docking

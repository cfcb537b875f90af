/*
 * Implements copying, comparison and panel listing for the layout tree, plus the range rules for
 * its numbers. Children are unique pointers, so copies and comparisons go through clone_ptr and
 * same_ptr, which recurse by way of Node. Layout::panel_refs walks with its own list of pending
 * nodes under fixed limits, and holds searches its result.
 */
#include "tolvo/ui/docking/dock_state.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::tolvo_ui::docking {

namespace {

// A missing child stays missing in the copy.
NodePtr clone_ptr(const NodePtr& n) {
    return n ? std::make_unique<Node>(n->clone()) : nullptr;
}

bool same_ptr(const NodePtr& a, const NodePtr& b) {
    // Two missing children are equal; one missing and one present are not.
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

}  // namespace

Node Node::clone() const {
    if (const auto* s = std::get_if<Split>(&value)) {
        return Node{Split{s->axis, s->size, clone_ptr(s->first), clone_ptr(s->second)}};
    }
    if (const auto* t = std::get_if<Tabs>(&value))
        return Node{*t};
    return Node{std::get<Stack>(value)};
}

bool Node::operator==(const Node& other) const {
    // With equal indexes, the std::get calls on the other node below cannot throw.
    if (value.index() != other.value.index())
        return false;
    if (const auto* s = std::get_if<Split>(&value)) {
        const auto& o = std::get<Split>(other.value);
        return s->axis == o.axis && s->size == o.size && same_ptr(s->first, o.first) &&
               same_ptr(s->second, o.second);
    }
    if (const auto* t = std::get_if<Tabs>(&value))
        return *t == std::get<Tabs>(other.value);
    return std::get<Stack>(value) == std::get<Stack>(other.value);
}

Node Node::horizontal_split(SplitSize size, Node first, Node second) {
    return Node{Split{Axis::Horizontal, size, std::make_unique<Node>(std::move(first)),
                      std::make_unique<Node>(std::move(second))}};
}

Node Node::tabs(PanelId panel) {
    return Node{Tabs{{panel}, 0}};
}

Layout::Layout(const Layout& other) : root(clone_ptr(other.root)), floating(other.floating) {}

Layout& Layout::operator=(const Layout& other) {
    if (this != &other) {
        // The new tree is built completely before the old one is released.
        root = clone_ptr(other.root);
        floating = other.floating;
    }
    return *this;
}

bool Layout::operator==(const Layout& other) const {
    return same_ptr(root, other.root) && floating == other.floating;
}

std::vector<PanelId> Layout::panel_refs() const {
    std::vector<PanelId> out;
    // Returns false once kMaxPanels are collected, and the callers then end the whole walk.
    const auto add = [&](PanelId p) {
        if (out.size() >= kMaxPanels)
            return false;
        out.push_back(p);
        return true;
    };
    std::vector<const Node*> todo;
    if (root)
        todo.push_back(root.get());
    std::size_t visited = 0;
    // Reaching the node limit ends only the tree walk; floating windows are still listed
    // afterwards.
    while (!todo.empty() && visited < kMaxNodes) {
        const Node* n = todo.back();
        todo.pop_back();
        ++visited;
        if (const auto* s = std::get_if<Split>(&n->value)) {
            // The first child is handled first, so it is pushed last.
            if (s->second)
                todo.push_back(s->second.get());
            if (s->first)
                todo.push_back(s->first.get());
        } else if (const auto* t = std::get_if<Tabs>(&n->value)) {
            for (PanelId p : t->panels) {
                if (!add(p))
                    return out;
            }
        } else {
            for (const auto& e : std::get<Stack>(n->value).entries) {
                if (!add(e.panel))
                    return out;
            }
        }
    }
    const std::size_t windows = std::min(floating.size(), kMaxFloating);
    for (std::size_t i = 0; i < windows; ++i) {
        for (PanelId p : floating[i].panels) {
            if (!add(p))
                return out;
        }
    }
    return out;
}

// Sees only what panel_refs lists, so a panel beyond the limits counts as absent.
bool Layout::holds(PanelId panel) const {
    const auto refs = panel_refs();
    return std::find(refs.begin(), refs.end(), panel) != refs.end();
}

bool zero_or_positive(float v) {
    // NaN fails both halves, since it is neither equal to zero nor finite.
    return v == 0 || (std::isfinite(v) && v > 0);
}

bool valid_size(const SplitSize& s) {
    if (!zero_or_positive(s.value))
        return false;
    // The upper bound depends on the kind: 1.5 is valid as FixedFirst but not as Ratio.
    return s.kind == SplitSize::Kind::Ratio ? s.value <= 1 : s.value <= kMaxGeometry;
}

bool valid_height(const std::optional<float>& h) {
    // No height at all is valid.
    return !h || (zero_or_positive(*h) && *h <= kMaxGeometry);
}

bool valid_rect(const Rect& r) {
    for (float v : r) {
        if (!std::isfinite(v))
            return false;
    }
    // Position may be negative but width and height must exceed zero: -50, 0, 200, 100 passes, and
    // a width of 0 fails.
    return std::fabs(r[0]) <= kMaxGeometry && std::fabs(r[1]) <= kMaxGeometry && r[2] > 0 &&
           r[3] > 0 && r[2] <= kMaxGeometry && r[3] <= kMaxGeometry;
}

}  // namespace folionix::tolvo_ui::docking

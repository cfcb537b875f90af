/*
 * Copies, compares, flattens and checks the panel layout, a tree of splits with tab groups and
 * stacks as leaves, plus a list of floating groups. Copying and comparing recurse, with clone_ptr
 * and same_ptr standing between a node and its owned children so that an absent child is handled
 * in one place. validate checks structure, limits and geometry with an explicit work list.
 * check_layout runs it first and then adds the rules about the document view and hidden panels,
 * which rely on the bounds and unique panels already established.
 */
#include "settings/docking_types.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::settings::docking {

namespace {

// A split may lack a side, so a null child is copied as null. Node::clone calls back here for both
// sides, which makes the copy deep: the new tree shares no nodes with the old one.
NodePtr clone_ptr(const NodePtr& n) {
    return n ? std::make_unique<Node>(n->clone()) : nullptr;
}

bool same_ptr(const NodePtr& a, const NodePtr& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// The tab groups and stacks of a tree, left to right (a split's first side before its second),
// walked without recursion since a stored tree may be deep.
std::vector<const Node*> leaves_in_order(const Node* root) {
    std::vector<const Node*> leaves;
    std::vector<const Node*> todo;
    if (root) todo.push_back(root);
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (const auto* s = std::get_if<Split>(&n->value)) {
            // The second side is pushed first because the list is popped from the back. For a
            // split of A and a split of B and C the result is A, B, C.
            if (s->second) todo.push_back(s->second.get());
            if (s->first) todo.push_back(s->first.get());
        } else {
            leaves.push_back(n);
        }
    }
    return leaves;
}

NodePtr tabs(PanelId p) {
    return std::make_unique<Node>(Node{Tabs{{p}, 0}});
}

NodePtr split(SplitSize size, NodePtr first, NodePtr second) {
    return std::make_unique<Node>(
        Node{Split{Axis::Horizontal, size, std::move(first), std::move(second)}});
}

// A ratio may be 0 to 1 inclusive, a fixed size 0 to kMaxGeometry. NaN fails both the comparison
// with 0 and isfinite, so it is refused.
bool valid_size(const SplitSize& s) {
    // Zero (of either sign) or a positive finite number.
    if (!(s.value == 0 || (std::isfinite(s.value) && s.value > 0))) return false;
    return s.kind == SplitSize::Kind::Ratio ? s.value <= 1 : s.value <= kMaxGeometry;
}

bool valid_height(const std::optional<float>& h) {
    return !h || *h == 0 || (std::isfinite(*h) && *h > 0 && *h <= kMaxGeometry);
}

// The position may be negative, as far as -kMaxGeometry, but width and height must be above zero.
bool valid_rect(const Rect& r) {
    for (float v : r) {
        if (!std::isfinite(v)) return false;
    }
    return std::fabs(r[0]) <= kMaxGeometry && std::fabs(r[1]) <= kMaxGeometry && r[2] > 0 &&
           r[3] > 0 && r[2] <= kMaxGeometry && r[3] <= kMaxGeometry;
}

// Carries uniqueness across the whole of validate: one instance sees the tree and then the
// floating groups, so a panel docked and floating at once is a duplicate. The array is indexed by
// PanelId and must grow with it.
struct SeenPanels {
    std::array<bool, 3> seen{};
    std::size_t count = 0;
    std::optional<DockError> add(PanelId p) {
        if (count >= kMaxPanels) return DockError::LimitExceeded;
        auto& s = seen[static_cast<std::size_t>(p)];
        if (s) return DockError::DuplicatePanel;
        s = true;
        ++count;
        return std::nullopt;
    }
};

}  // namespace

Node Node::clone() const {
    if (const auto* s = std::get_if<Split>(&value)) {
        return Node{Split{s->axis, s->size, clone_ptr(s->first), clone_ptr(s->second)}};
    }
    if (const auto* t = std::get_if<Tabs>(&value)) return Node{*t};
    return Node{std::get<Stack>(value)};
}

bool Node::operator==(const Node& other) const {
    // This test comes first because std::get throws when other holds a different alternative.
    if (value.index() != other.value.index()) return false;
    if (const auto* s = std::get_if<Split>(&value)) {
        const auto& o = std::get<Split>(other.value);
        return s->axis == o.axis && s->size == o.size && same_ptr(s->first, o.first) &&
               same_ptr(s->second, o.second);
    }
    if (const auto* t = std::get_if<Tabs>(&value)) return *t == std::get<Tabs>(other.value);
    return std::get<Stack>(value) == std::get<Stack>(other.value);
}

Layout::Layout(const Layout& other) : root(clone_ptr(other.root)), floating(other.floating) {}

Layout& Layout::operator=(const Layout& other) {
    if (this != &other) {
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
    for (const Node* n : leaves_in_order(root.get())) {
        if (const auto* t = std::get_if<Tabs>(&n->value)) {
            out.insert(out.end(), t->panels.begin(), t->panels.end());
        } else {
            for (const auto& e : std::get<Stack>(n->value).entries) out.push_back(e.panel);
        }
    }
    for (const auto& f : floating) out.insert(out.end(), f.panels.begin(), f.panels.end());
    return out;
}

// The outer split fixes its first side, Tools, at 272; its second side is another split that fixes
// Inspector at 330. Canvas is left as the part without a size of its own.
DockState default_layout() {
    DockState state;
    state.layout.root =
        split({SplitSize::Kind::FixedFirst, 272}, tabs(PanelId::Tools),
              split({SplitSize::Kind::FixedSecond, 330}, tabs(PanelId::Canvas),
                    tabs(PanelId::Inspector)));
    return state;
}

std::string_view dock_error_text(DockError e) {
    static constexpr std::array<std::string_view, 8> texts = {
        "docking layout exceeds its size or depth limit",
        "panel occurs in more than one docking location",
        "source panel is not present in the docking layout",
        "docking destination is no longer present",
        "active docking tab is out of bounds",
        "docking geometry is not finite and bounded",
        "docking destination does not support this placement",
        "this panel does not allow the requested docking operation",
    };
    // The enumerator is the index, so the texts must stay in the order of DockError.
    return texts[static_cast<std::size_t>(e)];
}

std::optional<DockError> validate(const Layout& layout) {
    if (layout.floating.size() > kMaxFloating) return DockError::LimitExceeded;
    SeenPanels seen;
    std::vector<std::pair<const Node*, std::size_t>> todo;
    if (layout.root) todo.emplace_back(layout.root.get(), 1);
    std::size_t visited = 0;
    while (!todo.empty()) {
        auto [n, level] = todo.back();
        todo.pop_back();
        // The root counts as level 1, so 64 levels pass and the 65th is refused. Absent children
        // are not queued and don't count as nodes.
        if (level > kMaxDepth || ++visited > kMaxNodes) return DockError::LimitExceeded;
        if (const auto* t = std::get_if<Tabs>(&n->value)) {
            if (t->panels.size() > kMaxPanels) return DockError::LimitExceeded;
            // An empty tab group is accepted with active at 0; otherwise active must be below the
            // number of panels, so two panels allow 0 and 1.
            if (t->active >= t->panels.size() && !(t->panels.empty() && t->active == 0)) {
                return DockError::ActiveTabOutOfBounds;
            }
            for (PanelId p : t->panels) {
                if (auto e = seen.add(p)) return e;
            }
        } else if (const auto* st = std::get_if<Stack>(&n->value)) {
            if (st->entries.size() > kMaxPanels) return DockError::LimitExceeded;
            for (const auto& e : st->entries) {
                if (!valid_height(e.height)) return DockError::InvalidGeometry;
                if (auto err = seen.add(e.panel)) return err;
            }
        } else {
            const auto& s = std::get<Split>(n->value);
            if (!valid_size(s.size)) return DockError::InvalidGeometry;
            // First child handled first: pushed last.
            if (s.second) todo.emplace_back(s.second.get(), level + 1);
            if (s.first) todo.emplace_back(s.first.get(), level + 1);
        }
    }
    for (const auto& f : layout.floating) {
        // Unlike a docked tab group, a floating one may not be empty.
        if (!valid_rect(f.rect) || f.panels.empty()) return DockError::InvalidGeometry;
        if (f.panels.size() > kMaxPanels) return DockError::LimitExceeded;
        if (f.active >= f.panels.size()) return DockError::ActiveTabOutOfBounds;
        for (PanelId p : f.panels) {
            if (auto e = seen.add(p)) return e;
        }
    }
    return std::nullopt;
}

std::optional<std::string> check_layout(const DockState& state) {
    if (auto e = validate(state.layout)) return std::string(dock_error_text(*e));
    const auto refs = state.layout.panel_refs();
    const auto holds = [&](PanelId p) { return std::find(refs.begin(), refs.end(), p) != refs.end(); };
    // Together with the refusal of a floating Canvas just below, this requires Canvas to be docked
    // in the tree.
    if (!holds(PanelId::Canvas) || state.hidden.size() > kMaxHidden) {
        return "The panel layout must contain its document view and bounded hidden panels";
    }
    for (const auto& f : state.layout.floating) {
        if (std::find(f.panels.begin(), f.panels.end(), PanelId::Canvas) != f.panels.end()) {
            return "The document view cannot float";
        }
    }
    for (const Node* n : leaves_in_order(state.layout.root.get())) {
        if (const auto* t = std::get_if<Tabs>(&n->value)) {
            const bool has = std::find(t->panels.begin(), t->panels.end(), PanelId::Canvas) !=
                             t->panels.end();
            if (has && t->panels.size() > 1) return "The document view cannot share a tab group";
        } else {
            for (const auto& e : std::get<Stack>(n->value).entries) {
                if (e.panel == PanelId::Canvas) return "The document view cannot be collapsed";
            }
        }
    }
    std::array<bool, 3> hidden_seen{};
    for (const auto& [panel, location] : state.hidden) {
        auto& seen = hidden_seen[static_cast<std::size_t>(panel)];
        // A hidden panel must be absent from the layout and listed once, or showing it again would
        // put the same panel in two places.
        if (panel == PanelId::Canvas || holds(panel) || seen) {
            return "A hidden panel has an invalid or duplicate identity";
        }
        seen = true;
        // Anchored to Canvas, a tab placement or a split in the Center zone is refused, while
        // Left, Right, Top and Bottom pass. Without an anchor the comparison below is false and
        // the rule doesn't apply.
        const bool side_split = location.placement.kind == Placement::Kind::Split &&
                                location.placement.zone != Zone::Center;
        if (location.anchor == PanelId::Canvas && !side_split) {
            return "A hidden panel cannot restore over the document view";
        }
    }
    return std::nullopt;
}

}  // namespace folionix::settings::docking

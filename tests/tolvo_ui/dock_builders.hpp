/*
 * Makes layouts from nested calls and turns them back into text by walking the tree. The node
 * builders take children by value and move them into place, so a finished tree owns its nodes, and
 * picture recurses through splits until it reaches tabs, a stack or a missing node.
 */
#pragma once

// Short builders for docking trees and a one-line picture of a layout, so that expectations
// read as the arrangement they describe: "H(f272 [tools] | H(s330 [canvas] | [inspector]))".

#include "tolvo/ui/docking/dock_action.hpp"
#include "tolvo/ui/docking/dock_state.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace folionix::tolvo_ui::docking::testing {

inline constexpr PanelId C = PanelId::Canvas;
inline constexpr PanelId T = PanelId::Tools;
inline constexpr PanelId I = PanelId::Inspector;

// An Open request for `panel`, next to `anchor` when given (as an automation request reads).
inline DockAction open_action(PanelId panel, std::optional<PanelId> anchor) {
    DockAction a;
    a.kind = DockAction::Kind::Open;
    a.panel = panel;
    a.anchor = anchor;
    return a;
}

inline SplitSize ratio(float v) {
    return {SplitSize::Kind::Ratio, v};
}
inline SplitSize fixed_first(float v) {
    return {SplitSize::Kind::FixedFirst, v};
}
inline SplitSize fixed_second(float v) {
    return {SplitSize::Kind::FixedSecond, v};
}
// The zone is fixed at Center, so two tab placements with the same before compare equal.
inline Placement tab(std::optional<PanelId> before = std::nullopt) {
    return {Placement::Kind::Tab, before, Zone::Center};
}
inline Placement side(Zone zone) {
    return {Placement::Kind::Split, std::nullopt, zone};
}

// The active value is an index into panels, not a panel: tabs({T, I}, 1) is pictured as "[tools
// inspector*]". It isn't checked here, and an index past the end shows no star.
inline Node tabs(std::vector<PanelId> panels, std::uint64_t active = 0) {
    return Node{Tabs{std::move(panels), active}};
}
inline Node stack(std::vector<StackEntry> entries) {
    return Node{Stack{std::move(entries)}};
}
inline Node split(Axis axis, SplitSize size, Node first, Node second) {
    return Node{Split{axis, size, std::make_unique<Node>(std::move(first)),
                      std::make_unique<Node>(std::move(second))}};
}
inline Node hsplit(SplitSize size, Node first, Node second) {
    return split(Axis::Horizontal, size, std::move(first), std::move(second));
}
inline Node vsplit(SplitSize size, Node first, Node second) {
    return split(Axis::Vertical, size, std::move(first), std::move(second));
}
// The root is set even for an empty Tabs node; a layout without a root has to be made by hand.
inline Layout layout(Node root, std::vector<Floating> floating = {}) {
    Layout l;
    l.root = std::make_unique<Node>(std::move(root));
    l.floating = std::move(floating);
    return l;
}

// The enum value is the index, so kPanelNames must keep the order of PanelId.
inline std::string name(PanelId p) {
    return std::string(kPanelNames[static_cast<int>(p)]);
}

inline std::string picture(const Node* n) {
    if (!n)
        return "-";
    if (const auto* s = std::get_if<Split>(&n->value)) {
        // Indexed by SplitSize::Kind, so the letters have to follow the order of that enum.
        static constexpr const char* kinds[] = {"r", "f", "s"};
        return fmt::format("{}({}{} {} | {})", s->axis == Axis::Horizontal ? "H" : "V",
                           kinds[static_cast<int>(s->size.kind)], s->size.value,
                           picture(s->first.get()), picture(s->second.get()));
    }
    if (const auto* t = std::get_if<Tabs>(&n->value)) {
        std::string out = "[";
        for (std::size_t i = 0; i < t->panels.size(); ++i) {
            out += (i ? " " : "") + name(t->panels[i]);
            // A single panel gets no star, so its active index can't be told from the picture.
            if (t->panels.size() > 1 && i == t->active)
                out += "*";
        }
        return out + "]";
    }
    std::string out = "{";
    // std::get throws if a node is neither split, tabs nor stack, so a further kind of node needs
    // a branch of its own above.
    const auto& entries = std::get<Stack>(n->value).entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An open entry gets "+", a closed one "-", and a height follows if set, as in
        // "{tools+:120 inspector-}".
        out += (i ? " " : "") + name(entries[i].panel) + (entries[i].open ? "+" : "-");
        if (entries[i].height)
            out += fmt::format(":{}", *entries[i].height);
    }
    return out + "}";
}

// The tree, then each floating window as "F[...]".
inline std::string picture(const Layout& l) {
    std::string out = picture(l.root.get());
    for (const auto& f : l.floating) {
        // Borrowing a Tabs node gives windows the same star rule as the tree. The rect is left
        // out, so two layouts that differ just in window geometry have the same picture.
        Node window{Tabs{f.panels, f.active}};
        out += " F" + picture(&window);
    }
    return out;
}

}  // namespace folionix::tolvo_ui::docking::testing

// Finding a widget by its label where several share it (every dialog, bar and panel has its own
// "Close"): the one nearest to a widget that names the place.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "ui/widgets/widget_registry.hpp"

namespace folionix::testing {

namespace scope_detail {

inline const ui::WidgetNode* labelled_below(const ui::WidgetTree& tree, std::uint64_t id,
                                            std::string_view label) {
    const auto it = tree.nodes.find(id);
    if (it == tree.nodes.end()) return nullptr;
    if (it->second.label == label) return &it->second;
    for (std::uint64_t child : it->second.children) {
        if (const ui::WidgetNode* found = labelled_below(tree, child, label)) return found;
    }
    return nullptr;
}

}  // namespace scope_detail

// The widget labelled `label` in the innermost container around the first widget whose label
// starts with `anchor`; null when either is missing.
inline const ui::WidgetNode* labelled_beside(const ui::WidgetTree& tree, std::string_view anchor,
                                             std::string_view label) {
    std::unordered_map<std::uint64_t, std::uint64_t> parent;
    std::optional<std::uint64_t> start;
    for (const auto& [id, node] : tree.nodes) {
        for (std::uint64_t child : node.children) parent[child] = id;
        if (node.label && node.label->starts_with(anchor) && !start) start = id;
    }
    if (!start) return nullptr;
    for (auto up = parent.find(*start); up != parent.end(); up = parent.find(up->second)) {
        if (const ui::WidgetNode* found = scope_detail::labelled_below(tree, up->second, label))
            return found;
    }
    return nullptr;
}

}  // namespace folionix::testing

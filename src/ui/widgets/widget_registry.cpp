/*
 * Builds one frame's widget tree from calls made in drawing order. A stack of open container ids
 * decides the parent of each node, and the requested actions wait beside it until a widget takes
 * them. Outside begin_frame and end_frame the stack is empty, so additions are dropped.
 */
#include "ui/widgets/widget_registry.hpp"

#include <algorithm>

namespace folionix::ui {

void WidgetRegistry::begin_frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions) {
    tree_ = WidgetTree{};
    WidgetNode root;
    root.id = root_id;
    root.role = "Window";
    tree_.root = root_id;
    tree_.nodes.emplace(root_id, std::move(root));
    open_.assign(1, root_id);
    undrawn_ = 0;
    actions_ = std::move(actions);
}

WidgetTree WidgetRegistry::end_frame() {
    WidgetTree done = std::move(tree_);
    tree_ = WidgetTree{};
    open_.clear();
    undrawn_ = 0;
    actions_.clear();
    return done;
}

void WidgetRegistry::add(WidgetNode node) {
    if (open_.empty() || undrawn_ > 0 || tree_.nodes.contains(node.id)) {
        return;
    }
    const std::uint64_t id = node.id;
    node.children.clear();
    tree_.nodes.emplace(id, std::move(node));
    // The parent's node exists here: while anything undrawn is open, the check above has already
    // returned.
    tree_.nodes[open_.back()].children.push_back(id);
}

void WidgetRegistry::open_container(WidgetNode node, bool drawn) {
    if (open_.empty()) {
        return;
    }
    const std::uint64_t id = node.id;
    // A window drawn twice in one frame (ImGui appends to it) keeps adding to its first node.
    add(std::move(node));
    // Counted from the first container not drawn, so that closing it lists its siblings again.
    if (undrawn_ > 0 || !drawn) {
        // An undrawn popup counts 1 and a child area inside it 2; two closes bring it back to 0
        // and listing resumes.
        ++undrawn_;
    }
    open_.push_back(id);
}

void WidgetRegistry::close_container() {
    // The root stays on the stack, so a surplus close does nothing.
    if (open_.size() > 1) {
        open_.pop_back();
        if (undrawn_ > 0) {
            --undrawn_;
        }
    }
}

void WidgetRegistry::set_focus(std::uint64_t id) {
    if (tree_.nodes.contains(id)) {
        tree_.focus = id;
    }
}

bool WidgetRegistry::take_action(WidgetAction action, std::uint64_t id) {
    const auto it = std::find(actions_.begin(), actions_.end(), std::pair{action, id});
    if (it == actions_.end()) {
        return false;
    }
    actions_.erase(it);
    return true;
}

}  // namespace folionix::ui

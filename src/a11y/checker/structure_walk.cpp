/*
 * Walks the structure tree of a document depth first and hands its elements to the element rules.
 * walk_structure keeps a stack of pending work in place of recursion, so deep nesting doesn't use
 * up the call stack: visit handles one K value, array steps feed in the items one by one, and the
 * remaining kind of item closes an element through leave. Elements close after their descendants,
 * so what was found below can be passed up to the parent.
 */
#include "a11y/checker/structure_walk.hpp"

#include <algorithm>

#include "a11y/structure.hpp"

namespace folionix::a11y::checker {

cos::SharedObject load_struct_tree_root(const cos::Document& document) {
    const cos::Object* root_ref = document.trailer.get("Root");
    if (root_ref == nullptr || !root_ref->as_reference()) return nullptr;
    const cos::SharedObject catalog = document.get_object(root_ref->as_reference()->number);
    const cos::Dictionary* catalog_dict = dict_of(*catalog);
    if (catalog_dict == nullptr) return nullptr;
    const cos::Object* entry = catalog_dict->get("StructTreeRoot");
    if (entry == nullptr) return nullptr;
    cos::SharedObject root = document.resolve(*entry);
    return dict_of(*root) != nullptr ? root : nullptr;
}

// An empty path gives the container itself, and {kStepK, 2} gives the third item of its K array.
// The result points into the container, so the location has to outlive it.
const cos::Object* follow(const WalkLocation& location) {
    const cos::Object* value = location.container.get();
    for (WalkStep step : location.path) {
        if (value == nullptr) return nullptr;
        if (step == kStepK) {
            const cos::Dictionary* dict = dict_of(*value);
            value = dict != nullptr ? dict->get("K") : nullptr;
        } else {
            const cos::Array* array = value->as_array();
            if (array == nullptr || static_cast<std::size_t>(step) >= array->size()) return nullptr;
            value = &(*array)[static_cast<std::size_t>(step)];
        }
    }
    return value;
}

namespace {

WalkLocation extended(const WalkLocation& location, WalkStep step) {
    WalkLocation out{location.container, location.path};
    out.path.push_back(step);
    return out;
}

void visit(StructureWalk& walk, const VisitItem& item, ElementRules& rules) {
    if (item.depth > kMaxWalkDepth) return;
    const cos::Object* value = follow(item.location);
    if (value == nullptr) return;
    switch (value->kind()) {
        case cos::Kind::Integer:
            // An integer in K is the id of marked content on a page, so it counts as content of
            // the innermost open element.
            if (!walk.open_elements.empty()) walk.open_elements.back().has_content = true;
            break;
        case cos::Kind::Array:
            if (!value->as_array()->empty()) {
                walk.work.push_back(ArrayStepItem{item.location, 0, value->as_array()->size(),
                                                  item.depth + 1, item.page});
            }
            break;
        case cos::Kind::Dictionary:
            check_element(walk, item.location, item.depth, item.page, std::nullopt, rules);
            break;
        case cos::Kind::Reference: {
            const cos::ObjectId id = *value->as_reference();
            // An object is visited once, which stops the walk when the tree refers back to itself.
            if (!walk.visited.insert(id).second) break;
            cos::SharedObject object = walk.document.get_object(id.number);
            if (dict_of(*object) == nullptr) break;
            // The path starts afresh at the referenced object, and the location's shared pointer
            // keeps that object alive.
            check_element(walk, WalkLocation{std::move(object), {}}, item.depth, item.page, id,
                          rules);
            break;
        }
        default:
            break;
    }
}

void leave(StructureWalk& walk, ElementRules& rules) {
    if (walk.open_elements.empty()) return;
    // The element is taken off first, so close_element sees only its ancestors in open_elements.
    // Each parent passes the flags on when it closes in turn, so content reaches the root level by
    // level.
    const ElementInfo element = std::move(walk.open_elements.back());
    walk.open_elements.pop_back();
    if (!walk.open_elements.empty()) {
        ElementInfo& parent = walk.open_elements.back();
        parent.subtree_content =
            parent.subtree_content || element.has_content || element.subtree_content;
        parent.subtree_annotation =
            parent.subtree_annotation || element.has_annotation || element.subtree_annotation;
    }
    close_element(rules, walk.open_elements, element);
}

}  // namespace

void walk_structure(const cos::Document& document, const std::vector<pages::Page>& page_list,
                    ElementRules& rules) {
    cos::SharedObject root = load_struct_tree_root(document);
    if (!root) return;
    const cos::Dictionary* root_dict = dict_of(*root);
    StructureWalk walk{document, role_map_of(document, *root_dict), {}, {}, {}, {}, 0};
    for (std::size_t i = 0; i < page_list.size(); ++i) walk.page_indices[page_list[i].id] = i;
    if (root_dict->contains_key("K")) {
        walk.work.push_back(VisitItem{WalkLocation{root, {kStepK}}, 0, std::nullopt});
    }
    while (!walk.work.empty()) {
        // Moved out before handling, because handling pushes onto the same vector and may
        // reallocate it.
        WalkItem item = std::move(walk.work.back());
        walk.work.pop_back();
        if (VisitItem* v = std::get_if<VisitItem>(&item)) {
            visit(walk, *v, rules);
        } else if (ArrayStepItem* a = std::get_if<ArrayStepItem>(&item)) {
            const std::size_t index = a->next;
            VisitItem kid{extended(a->location, static_cast<WalkStep>(index)), a->item_depth,
                          a->page};
            // The rest of the array goes under the kid, so the kid and its subtree finish before
            // the next sibling starts. With three items, the first round leaves the step for index
            // 1 below kid 0.
            if (index + 1 < a->length) {
                a->next = index + 1;
                walk.work.push_back(std::move(*a));
            }
            walk.work.push_back(std::move(kid));
        } else {
            leave(walk, rules);
        }
    }
    // Closing children before parents can record findings out of order, so each rule's kept
    // findings are sorted by their key.
    for (auto& [rule, findings] : rules.findings) {
        std::sort(findings.kept.begin(), findings.kept.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
}

}  // namespace folionix::a11y::checker

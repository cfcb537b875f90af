/*
 * Finds the document catalog from the trailer, picks the destination tree out of its /Names and
 * flattens a name tree into a list of key and value pairs. The dictionary from catalog_dict feeds
 * dests_tree_root, whose result can serve as the root for name_tree_entries. Results are owned
 * copies, and the three lookups answer nullopt where a part is absent or of the wrong kind.
 */
#include "optimize/name_trees.hpp"

#include <deque>
#include <unordered_set>

#include "optimize/object_store.hpp"

namespace folionix::optimize {

std::optional<cos::ObjectId> catalog_id(const cos::Document& document) {
    const cos::Object* root = document.trailer.get("Root");
    return root != nullptr ? root->as_reference() : std::nullopt;
}

std::optional<cos::Dictionary> catalog_dict(const cos::Document& document) {
    auto id = catalog_id(document);
    if (!id)
        return std::nullopt;
    const cos::SharedObject catalog = document.get_object(id->number);
    const cos::Dictionary* dict = dictionary_of(*catalog);
    if (dict == nullptr)
        return std::nullopt;
    return *dict;
}

std::optional<cos::Object> dests_tree_root(const cos::Document& document,
                                           const cos::Dictionary& catalog) {
    const cos::Object* names = catalog.get("Names");
    if (names == nullptr)
        return std::nullopt;
    const cos::Object resolved = resolve_owned(document, *names);
    const cos::Dictionary* dict = dictionary_of(resolved);
    const cos::Object* dests = dict != nullptr ? dict->get("Dests") : nullptr;
    if (dests == nullptr)
        return std::nullopt;
    return dests->clone();
}

NameTreeWalk name_tree_entries(const cos::Document& document, const cos::Object& root) {
    NameTreeWalk walk;
    std::deque<std::pair<cos::Object, std::size_t>> queue;
    queue.emplace_back(root.clone(), 0);
    std::unordered_set<cos::ObjectId> visited;
    while (!queue.empty()) {
        auto [value, depth] = std::move(queue.front());
        queue.pop_front();
        // The root has depth 0, so nodes at depth 64 are still read and those at 65 are passed
        // over.
        if (depth > MAX_NAME_TREE_DEPTH) {
            walk.skipped = true;
            continue;
        }
        // Stops cycles and shared nodes. A repeat does not set skipped, since the first visit has
        // dealt with that node. Direct nodes have no id and are bounded by depth alone.
        if (auto id = value.as_reference(); id && !visited.insert(*id).second)
            continue;
        const cos::Object node = resolve_owned(document, value);
        const cos::Dictionary* dict = dictionary_of(node);
        if (dict == nullptr) {
            walk.skipped = true;
            continue;
        }
        if (const cos::Object* names = dict->get("Names")) {
            const cos::Object array_value = resolve_owned(document, *names);
            if (const cos::Array* array = array_value.as_array()) {
                // Keys and values alternate. Testing i + 1 drops a last key that has no value
                // (five elements give the pairs at 0 and 2) and cannot wrap on an empty array.
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::Object key = resolve_owned(document, (*array)[i]);
                    if (const cos::String* string = key.as_string()) {
                        walk.entries.push_back({string->bytes, (*array)[i + 1].clone()});
                    } else {
                        walk.skipped = true;
                    }
                }
            }
        }
        // A node with both arrays adds its own entries first; its kids wait at the back of the
        // queue, which keeps the walk level by level.
        if (const cos::Object* kids = dict->get("Kids")) {
            const cos::Object array_value = resolve_owned(document, *kids);
            if (const cos::Array* array = array_value.as_array()) {
                for (const cos::Object& kid : *array)
                    queue.emplace_back(kid.clone(), depth + 1);
            }
        }
    }
    return walk;
}

std::optional<std::string> destination_name(const cos::Object& value) {
    if (const cos::String* string = value.as_string())
        return string->bytes;
    if (auto name = value.as_name())
        return std::string(*name);
    return std::nullopt;
}

}  // namespace folionix::optimize

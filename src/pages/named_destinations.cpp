/*
 * Finds the value stored for a destination name. named_destination tries the catalog's /Dests
 * dictionary first and, when that has no match, hands the /Dests tree of the /Names dictionary to
 * lookup_name_tree. That search goes through the leaves in kid order and returns the value of the
 * first equal key. Both ways end in `followed`, so the caller gets a clone and not the document's
 * shared object.
 */
#include "pages/named_destinations.hpp"

#include <vector>

#include "cos/object_id_set.hpp"

namespace folionix::pages {

namespace {

constexpr std::uint8_t kMaxNameTreeLevel = 32;
constexpr std::size_t kMaxNameTreeNodes = 1'000'000;

// The value with one reference followed in the document.
cos::Object followed(const cos::Document& document, const cos::Object& value) {
    return document.resolve(value)->clone();
}

}  // namespace

std::optional<cos::Object> named_destination(const cos::Document& document, std::string_view name) {
    const cos::Object* root = document.trailer.get("Root");
    if (!root || !root->as_reference())
        return std::nullopt;
    const cos::SharedObject catalog_object = document.get_object(root->as_reference()->number);
    const cos::Dictionary* catalog = catalog_object->as_dict();
    if (!catalog && catalog_object->as_stream())
        catalog = &catalog_object->as_stream()->dict;
    if (!catalog)
        return std::nullopt;
    if (const cos::Object* dests = catalog->get("Dests")) {
        // A /Dests that is no dictionary, or lacks the name, is no failure: the name tree is tried
        // next.
        if (auto dict = document.resolve_dict(*dests)) {
            for (const cos::DictEntry& entry : *dict) {
                if (entry.key == name)
                    return followed(document, entry.value);
            }
        }
    }
    const cos::Object* names = catalog->get("Names");
    if (!names)
        return std::nullopt;
    auto names_dict = document.resolve_dict(*names);
    if (!names_dict)
        return std::nullopt;
    const cos::Object* tree = names_dict->get("Dests");
    if (!tree)
        return std::nullopt;
    return lookup_name_tree(document, *tree, name, 0);
}

std::optional<cos::Object> lookup_name_tree(const cos::Document& document, const cos::Object& node,
                                            std::string_view key, std::uint8_t level) {
    // An explicit stack, a visited set and a node budget: a crafted tree that names a node twice
    // at every level, loops, or nests very deep is walked once per node, without recursion.
    struct Pending {
        cos::Object node;
        std::uint8_t level;
    };
    std::vector<Pending> stack{Pending{node, level}};
    cos::ObjectIdSet visited;
    std::size_t budget = kMaxNameTreeNodes;
    while (!stack.empty() && budget > 0) {
        // Each popped item counts, even one skipped below. This also bounds nodes written in
        // place, which have no id for `visited` to catch.
        --budget;
        Pending item = std::move(stack.back());
        stack.pop_back();
        // Starting from level 0, nodes at level 32 are still read and their kids at 33 are
        // dropped, so the level cannot overflow its 8 bits.
        if (item.level > kMaxNameTreeLevel)
            continue;
        if (auto id = item.node.as_reference(); id && !visited.insert(*id).second)
            continue;
        auto dict = document.resolve_dict(item.node);
        if (!dict)
            continue;
        if (const cos::Object* names = dict->get("Names")) {
            const cos::SharedObject array_object = document.resolve(*names);
            if (const cos::Array* array = array_object->as_array()) {
                // Keys and values alternate; a last key without a value is ignored, so of five
                // elements only pairs 0 and 2 are read. Each pair is compared, so neither sorted
                // keys nor /Limits matter.
                for (std::size_t i = 0; i + 1 < array->size(); i += 2) {
                    const cos::SharedObject k = document.resolve((*array)[i]);
                    const cos::String* s = k->as_string();
                    if (s && s->bytes == key)
                        return followed(document, (*array)[i + 1]);
                }
                // A node with a /Names array is a leaf; its /Kids, if it has one, is not searched.
                continue;
            }
        }
        const cos::Object* kids = dict->get("Kids");
        if (!kids)
            continue;
        const cos::SharedObject kids_object = document.resolve(*kids);
        const cos::Array* array = kids_object->as_array();
        if (!array)
            continue;
        // Last kid pushed first, so that kids are searched in order.
        for (auto it = array->rbegin(); it != array->rend(); ++it)
            stack.push_back(Pending{*it, static_cast<std::uint8_t>(item.level + 1)});
    }
    return std::nullopt;
}

}  // namespace folionix::pages

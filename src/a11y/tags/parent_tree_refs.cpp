#include "a11y/tags/parent_tree_refs.hpp"

#include "a11y/marked_content.hpp"
#include "a11y/structure.hpp"
#include "a11y/structure_store.hpp"

namespace folionix::a11y {

namespace {

// A copy of the array with the element's references made null, positions kept.
cos::Array without_element(const cos::Array& items, cos::ObjectId element) {
    cos::Array out;
    out.reserve(items.size());
    for (const cos::Object& item : items)
        out.push_back(item.as_reference() == element ? cos::Object() : item);
    return out;
}

}  // namespace

std::expected<void, AltError> clear_parent_tree_references(cos::Document& document,
                                                           std::int64_t key,
                                                           cos::ObjectId element) {
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    if (!root)
        return {};
    const std::optional<cos::ObjectId> tree_id = root->get_reference("ParentTree");
    if (!tree_id)
        return {};
    const cos::SharedObject tree = document.get_object(tree_id->number);
    const cos::Dictionary* tree_dict = dict_of(*tree);
    const cos::Object* nums_value = tree_dict ? tree_dict->get("Nums") : nullptr;
    const cos::Array* nums = nums_value ? nums_value->as_array() : nullptr;
    if (nums == nullptr)
        return {};
    cos::Array changed = *nums;
    for (std::size_t i = 0; i + 1 < changed.size(); i += 2) {
        if (number_value(changed[i]) != key)
            continue;
        cos::Object& value = changed[i + 1];
        if (const std::optional<cos::ObjectId> ref = value.as_reference()) {
            const cos::SharedObject target = document.get_object(ref->number);
            if (const cos::Array* slots = target->as_array())
                set_object(document, ref->number, ref->generation,
                           without_element(*slots, element));
        } else if (const cos::Array* slots = value.as_array()) {
            value = without_element(*slots, element);
        }
    }
    cos::Object stored = document.get_object(tree_id->number)->clone();
    cos::Dictionary* dict = stored.as_dict();
    if (dict == nullptr && stored.as_stream() != nullptr)
        dict = &stored.as_stream()->dict;
    if (dict == nullptr)
        return std::unexpected(AltError::cos(cos::Error::not_dictionary(*tree_id)));
    dict->set("Nums", std::move(changed));
    set_object(document, tree_id->number, tree_id->generation, std::move(stored));
    return {};
}

}  // namespace folionix::a11y

/*
 * Removes structure-tree links to deleted annotations in two passes. The walk only collects the
 * ids of affected elements; the second loop then rewrites each one with the kids that remain.
 * Keeping them apart means the tree does not change while it is being walked.
 */
#include "redact/sanitize/clean_tags.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "a11y/structure.hpp"
#include "a11y/tree/structure_tree_walk.hpp"
#include "redact/object_dict.hpp"
#include "redact/structure/structure_navigation.hpp"

namespace folionix::redact::sanitize {

Result<void> clean_tags_of_removed_annotations(cos::Document& document,
                                               const cos::ObjectIdSet& removed) {
    const std::optional<cos::Dictionary> root = a11y::struct_tree_root(document);
    if (!root)
        return {};
    const auto names_removed = [&](const cos::Object& kid) {
        return is_removed_object_reference(document, kid, removed);
    };
    std::vector<cos::ObjectId> fix;
    const auto visit = [&](const a11y::WalkedElement& element) {
        // Returning true lets the walk go on; returning false stops it and leads to the refusal
        // below.
        if (std::none_of(element.kids.begin(), element.kids.end(), names_removed))
            return true;
        if (!element.id)
            return false;  // an element written in place cannot be stored back
        // The same element can be reached from more than one of the roots, and must be rewritten
        // only once.
        if (std::find(fix.begin(), fix.end(), *element.id) == fix.end())
            fix.push_back(*element.id);
        return true;
    };
    static constexpr std::array<std::string_view, 3> kRoots{"K", "ParentTree", "IDTree"};
    if (!a11y::walk_structure_tree(document, *root, {kRoots, false}, visit))
        return std::unexpected(RedactError::tags_not_cleanable());

    for (const cos::ObjectId& id : fix) {
        const cos::SharedObject first = document.get_object(id.number);
        const cos::Dictionary* element = a11y::dict_of(*first);
        if (element == nullptr)
            continue;
        const cos::Object* k = element->get("K");
        // Remembers the form of K so it can be kept: an array of two kids that loses one stays an
        // array of one, and one that loses all becomes an empty array.
        const bool was_array = k != nullptr && document.resolve(*k)->as_array() != nullptr;
        std::vector<cos::Object> kept = element_kids(document, *element);
        std::erase_if(kept, names_removed);

        // The edit is made on a clone, and the stored object changes only through replace_object
        // below.
        cos::Object object = document.get_object(id.number)->clone();
        cos::Dictionary* dict = dictionary_in(object);
        if (dict == nullptr)
            return std::unexpected(RedactError(cos::Error::not_dictionary(id)));
        if (was_array)
            dict->set("K", cos::Array(kept));
        else if (!kept.empty())
            dict->set("K", std::move(kept.front()));
        else
            dict->remove("K");
        // With no kids left, these texts would go on describing what was removed.
        if (kept.empty()) {
            for (const std::string_view key : {"Alt", "ActualText", "T", "E"})
                dict->remove(key);
        }
        // Number and generation stay the same, so references to this element from its parent and
        // the other trees still hold.
        document.replace_object(id.number, id.generation, std::move(object));
    }
    return {};
}

}  // namespace folionix::redact::sanitize

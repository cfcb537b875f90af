/*
 * Reads dictionaries, references and mark areas for other redaction code without changing the
 * document. The functions are independent and keep no state; what is missing or of the wrong type
 * is left out of the result instead of being reported as an error.
 */
#include "redact/references.hpp"

namespace folionix::redact {

cos::Dictionary entry_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key) {
    const cos::Object* value = dict.get(key);
    // An absent key, an unusable value and an empty dictionary all look the same to the caller.
    return value != nullptr ? document.resolve_dict(*value).value_or(cos::Dictionary{})
                            : cos::Dictionary{};
}

std::vector<cos::Dictionary> resources_of(const cos::Document& document,
                                          std::span<const cos::ObjectId> holders) {
    // Holders without resources leave no gap, so positions here need not match positions in the
    // input.
    std::vector<cos::Dictionary> found;
    for (const cos::ObjectId& holder : holders) {
        const std::optional<cos::Dictionary> dict = document.resolve_dict(cos::Object(holder));
        const cos::Object* value = dict ? dict->get("Resources") : nullptr;
        if (std::optional<cos::Dictionary> resources = value ? document.resolve_dict(*value)
                                                             : std::nullopt)
            found.push_back(std::move(*resources));
    }
    return found;
}

std::vector<std::string> names_referencing(const cos::Dictionary& dict, const cos::ObjectIdSet& ids) {
    std::vector<std::string> names;
    for (const cos::DictEntry& entry : dict) {
        // Only a value that is itself a reference counts; one nested inside an array or dictionary
        // is not seen.
        const std::optional<cos::ObjectId> id = entry.value.as_reference();
        if (id && ids.contains(*id))
            names.push_back(entry.key);
    }
    return names;
}

std::vector<std::pair<cos::ObjectId, cos::ObjectId>> annotation_replies(
    const cos::Document& document, std::span<const cos::Object> annotations) {
    std::vector<std::pair<cos::ObjectId, cos::ObjectId>> replies;
    for (const cos::Object& element : annotations) {
        const std::optional<cos::ObjectId> id = element.as_reference();
        // An annotation written directly in the array has no id to report, so it cannot form a
        // pair.
        if (!id)
            continue;
        // Keeps the loaded object alive while dict points into it.
        const cos::SharedObject object = document.get_object(id->number);
        const cos::Dictionary* dict = object->as_dict();
        if (const cos::Stream* stream = object->as_stream())
            dict = &stream->dict;
        if (dict == nullptr)
            continue;
        const cos::Object* subtype = dict->get("Subtype");
        // An annotation without a Subtype passes this test and can still be reported as a reply.
        if (subtype != nullptr && subtype->is_name("Widget"))
            continue;
        if (const std::optional<cos::ObjectId> irt = dict->get_reference("IRT"))
            replies.emplace_back(*id, *irt);
    }
    return replies;
}

// The pointers must not be null. Areas are copied without merging, so overlapping or equal ones
// all remain.
std::vector<Area> collect_mark_areas(std::span<const RedactionMark* const> marks) {
    std::vector<Area> areas;
    for (const RedactionMark* mark : marks)
        areas.insert(areas.end(), mark->areas.begin(), mark->areas.end());
    return areas;
}

}  // namespace folionix::redact

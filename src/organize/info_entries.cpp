/*
 * Reads and changes single entries of the document information dictionary, which the trailer names
 * under /Info. Reading follows references and gives nothing at the first step that does not fit.
 * Writing edits an existing information object in place under its old id, or builds a new one and
 * points the trailer at it.
 */
#include "organize/info_entries.hpp"

#include "cos/text_string.hpp"
#include "organize/dictionary_keys.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize {

std::optional<std::string> info_string(const cos::Document& document, std::string_view key) {
    const cos::Object* info = document.trailer.get("Info");
    if (!info)
        return std::nullopt;
    const cos::SharedObject info_object = document.resolve(*info);
    const cos::Dictionary* dict = dictionary_of(*info_object);
    if (!dict)
        return std::nullopt;
    const cos::Object* value = dict->get(key);
    if (!value)
        return std::nullopt;
    // The value may itself be a reference, so it is resolved before its type is tested.
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::String* string = resolved->as_string();
    if (!string)
        return std::nullopt;
    return cos::decode_text_string(string->bytes);
}

Result<void> set_info_entry(cos::Document& document, std::string_view key,
                            std::optional<cos::Object> value) {
    const cos::Object* info = document.trailer.get("Info");
    if (info && info->as_reference() &&
        dictionary_of(*document.get_object(info->as_reference()->number))) {
        const cos::ObjectId id = *info->as_reference();
        // Changes go to a clone, and set_object then stores the whole dictionary under the same
        // number and generation, so references to it stay valid.
        cos::Object object = document.get_object(id.number)->clone();
        cos::Dictionary* dict = dictionary_of(object);
        if (!dict)
            return std::unexpected(cos::Error::not_dictionary(id));
        // Every copy of a repeated key goes, or a later one would surface as the value.
        if (value) {
            set_single_entry(*dict, key, std::move(*value));
        } else {
            remove_every_entry(*dict, key);
        }
        set_object(document, id.number, id.generation, std::move(object));
        return {};
    }
    if (!value)
        return {};
    // Entries of a dictionary written directly in the trailer are carried over into the new
    // object. A reference that leads to no dictionary starts from an empty one.
    cos::Dictionary dict = info && info->as_dict() ? *info->as_dict() : cos::Dictionary{};
    dict.set(key, std::move(*value));
    const std::uint32_t number = add_dictionary_object(document, std::move(dict));
    document.trailer.set("Info", cos::ObjectId{number, 0});
    return {};
}

}  // namespace folionix::organize

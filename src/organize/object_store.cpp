/*
 * Stores objects in a document by number and finds the dictionary inside an object. Creating an
 * object means taking the next free number and storing at it, so set_object is the one path by
 * which these helpers write.
 */
#include "organize/object_store.hpp"

namespace folionix::organize {

void set_object(cos::Document& document, std::uint32_t number, std::uint16_t generation,
                cos::Object object) {
    // replace_object compacts the stream data and raises the next-number hint (saturating).
    document.replace_object(number, generation, std::move(object));
}

std::uint32_t add_object(cos::Document& document, cos::Object object) {
    const std::uint32_t number = document.next_free_number();
    // Storing right away is what uses up the number: until the hint is raised, another call would
    // be handed the same one.
    set_object(document, number, 0, std::move(object));
    return number;
}

std::uint32_t add_dictionary_object(cos::Document& document, cos::Dictionary dictionary) {
    return add_object(document, cos::Object(std::move(dictionary)));
}

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const auto* dict = object.as_dict())
        return dict;
    if (const auto* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

cos::Dictionary* dictionary_of(cos::Object& object) {
    if (auto* dict = object.as_dict())
        return dict;
    if (auto* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

}  // namespace folionix::organize

/*
 * Gives uniform access to the dictionary of a page-level object, whether it stands alone or
 * belongs to a stream.
 */
#include "edit/page_object.hpp"

namespace folionix::edit {

cos::Dictionary* dictionary_of(cos::Object& object) {
    if (cos::Dictionary* d = object.as_dict())
        return d;
    // The pointer leads into the stream itself, so changes through it alter that stream and it
    // must not outlive the object.
    if (cos::Stream* s = object.as_stream())
        return &s->dict;
    return nullptr;
}

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    if (const cos::Dictionary* d = object.as_dict())
        return d;
    if (const cos::Stream* s = object.as_stream())
        return &s->dict;
    return nullptr;
}

Result<cos::Object> editable_object(const cos::Document& document, cos::ObjectId id) {
    // Changes to this copy reach the document only through `replace_object`.
    cos::Object object = *document.get_object(id.number);
    if (!dictionary_of(object))
        return std::unexpected(Error(cos::Error::not_dictionary(id)));
    return object;
}

cos::Dictionary dictionary_or_empty(const cos::Document& document, const cos::Object* value) {
    if (!value)
        return {};
    return document.resolve_dict(*value).value_or(cos::Dictionary{});
}

}  // namespace folionix::edit

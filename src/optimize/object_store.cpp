/*
 * Thin layer over the organize object store that works with whole ObjectIds and hands out owned
 * copies of resolved values.
 */
#include "optimize/object_store.hpp"

#include "organize/object_store.hpp"

namespace folionix::optimize {

void set_object(cos::Document& document, cos::ObjectId id, cos::Object object) {
    organize::set_object(document, id.number, id.generation, std::move(object));
}

cos::ObjectId add_object(cos::Document& document, cos::Object object) {
    // The store returns just a number; a new object starts at generation 0.
    return cos::ObjectId{organize::add_object(document, std::move(object)), 0};
}

const cos::Dictionary* dictionary_of(const cos::Object& object) {
    return organize::dictionary_of(object);
}

cos::Dictionary* dictionary_of(cos::Object& object) {
    return organize::dictionary_of(object);
}

cos::Object resolve_owned(const cos::Document& document, const cos::Object& value) {
    // Looks up by number alone, so the generation in the reference plays no part.
    if (auto id = value.as_reference())
        return document.get_object(id->number)->clone();
    return value.clone();
}

}  // namespace folionix::optimize

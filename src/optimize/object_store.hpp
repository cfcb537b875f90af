#pragma once

#include <cstdint>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::optimize {

// Every rewrite of the optimiser stores a changed copy under the object's own number and
// generation, so references to it stay valid; new objects take the next free number.
void set_object(cos::Document& document, cos::ObjectId id, cos::Object object);
cos::ObjectId add_object(cos::Document& document, cos::Object object);

// The dictionary of a dictionary or of a stream; null for other kinds.
const cos::Dictionary* dictionary_of(const cos::Object& object);
cos::Dictionary* dictionary_of(cos::Object& object);

// A reference loaded (an object that does not load reads as Null), any other value copied.
cos::Object resolve_owned(const cos::Document& document, const cos::Object& value);

}  // namespace folionix::optimize

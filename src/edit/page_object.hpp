#pragma once

#include <optional>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// The dictionary of a dictionary or of a stream; none for other kinds.
cos::Dictionary* dictionary_of(cos::Object& object);
const cos::Dictionary* dictionary_of(const cos::Object& object);

// A copy of the object stored under the id, to be changed and stored back; fails with the
// object layer's "not a dictionary" when it is neither a dictionary nor a stream.
Result<cos::Object> editable_object(const cos::Document& document, cos::ObjectId id);

// The resolved value's dictionary copied, or an empty one for anything else.
cos::Dictionary dictionary_or_empty(const cos::Document& document, const cos::Object* value);

}  // namespace folionix::edit

#pragma once

#include "cos/object.hpp"

namespace folionix::redact {

// The dictionary of an object to be changed, or of its stream; none for other kinds.
inline cos::Dictionary* dictionary_in(cos::Object& object) {
    if (cos::Dictionary* dict = object.as_dict())
        return dict;
    if (cos::Stream* stream = object.as_stream())
        return &stream->dict;
    return nullptr;
}

}  // namespace folionix::redact

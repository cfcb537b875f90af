#pragma once

#include <string_view>

#include "cos/object.hpp"

namespace folionix::redact::sanitize {

// An annotation's Subtype name, the empty name when it is missing or no name.
inline std::string_view annotation_subtype(const cos::Dictionary& annot) {
    const cos::Object* value = annot.get("Subtype");
    return value != nullptr ? value->as_name().value_or("") : "";
}

}  // namespace folionix::redact::sanitize

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sign/der/element.hpp"

namespace folionix::sign::der {

// Object identifiers are handled as dotted texts: read ones are compared as texts, the program's
// own constants are written as texts and encoded on use.

// The identifier as dotted decimal text; an empty content gives an empty text.
Result<std::string> oid_to_string(const Element& element);

// The DER OBJECT IDENTIFIER of dotted text given from outside (a user's entry, a file).
Result<Bytes> parse_oid_text(std::string_view text);

// The DER OBJECT IDENTIFIER of one of the program's own dotted constants.
Bytes encode_oid(std::string_view constant);

// Appends the value in minimal base 128, most significant group first.
void push_base128(Bytes& out, std::uint64_t value);

}  // namespace folionix::sign::der

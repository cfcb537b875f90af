#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"

namespace folionix::sign::pdf {

// The readers below take the first entry with the key and follow a reference; a value that
// does not fit gives nothing, never an error.

// The dictionary of an object, or of a stream; nothing for other kinds.
const cos::Dictionary* dictionary_of(const cos::Object& object);

// A text string or a name, NUL characters and then white space trimmed at both ends; nothing
// for an empty result or another kind.
std::optional<std::string> dict_text(const cos::Document& document,
                                     const cos::Dictionary& dictionary, std::string_view key);

// The integers and reals of an array, other elements skipped; nothing when the value is no
// array.
std::optional<std::vector<double>> dict_numbers(const cos::Document& document,
                                                const cos::Dictionary& dictionary,
                                                std::string_view key);

// The bytes of a signature's hexadecimal /Contents text: blanks skipped, a last lone digit as a
// high nibble; nothing at any other character.
std::optional<Bytes> decode_hex_contents(std::string_view text);

}  // namespace folionix::sign::pdf

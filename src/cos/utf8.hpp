#pragma once

#include "base/utf8.hpp"

#include <string>
#include <string_view>

namespace folionix::cos::utf8 {

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated sequences.
bool is_valid(std::string_view bytes);

// Decodes UTF-8 and replaces each maximal ill-formed subpart with one U+FFFD, so that a broken
// sequence costs one replacement character and never swallows the valid bytes after it.
std::string decode_lossy(std::string_view bytes);

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF appends U+FFFD.
void append(std::string& out, char32_t code_point);

// One step of decoding: the code point at `pos` (U+FFFD for an ill-formed subpart) and the number
// of bytes it took (at least 1 while bytes remain).
using Step = base::Utf8Step;
Step next(std::string_view bytes, std::size_t pos);

inline constexpr char32_t kReplacement = base::kReplacementCharacter;

}  // namespace folionix::cos::utf8

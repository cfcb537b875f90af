#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fonts/glyph_outline.hpp"

namespace folionix::fonts {

// A text laid out in the signature typeface: closed outlines in units of the text size
// (y upward, origin at the start of the baseline) and the line's advance, ascent and descent.
struct SignatureOutlines {
    std::vector<std::vector<OutlinePoint>> outlines;
    double advance = 0;
    double ascent = 0;
    double descent = 0;
};

// Texts longer than this are not laid out.
inline constexpr std::size_t kMaxSignatureChars = 256;

// The outlines of the text in the signature typeface (the built-in face tagged "Sign"). An empty
// text, one of more than 256 characters, or a build without the typeface gives no outlines and
// zero metrics; characters the face lacks are left out.
SignatureOutlines typed_signature_outlines(std::string_view text);

// The first character of the text, white space aside, that the signature typeface has no glyph
// for (the layout above would leave it out); none when it draws them all. A build without the
// typeface lacks every character.
std::optional<char32_t> first_unsigned_char(std::string_view text);

// The same layout in a given TrueType/OpenType program.
SignatureOutlines text_outlines(std::span<const std::uint8_t> program, std::string_view text);

}  // namespace folionix::fonts

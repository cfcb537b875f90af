#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <unicode/utf8.h>

namespace folionix::render {

// Unicode scalar values of a UTF-8 text; malformed sequences become U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

// Whether `pred` holds for some Unicode scalar value of a UTF-8 text (malformed sequences read
// as U+FFFD, as in decode_utf8). The text passes ask this of every glyph of a page, so it steps
// through the bytes instead of decoding them into a vector first.
template <typename Pred>
bool any_code_point(std::string_view text, Pred pred) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        if (pred(static_cast<char32_t>(c))) {
            return true;
        }
    }
    return false;
}

bool is_white_space(char32_t c);
// An ASCII digit or a character of the Unicode numeric categories (Nd, Nl, No).
bool is_numeric(char32_t c);
bool is_alphabetic(char32_t c);
// Hebrew, Arabic, Syriac, ... : the ranges that make a line or a row read right to left.
bool is_right_to_left(char32_t c);

bool has_non_white_space(std::string_view text);
bool has_right_to_left(std::string_view text);

}  // namespace folionix::render

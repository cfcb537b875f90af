/*
 * Classifies characters, mostly through ICU's property tables, and asks the same questions of
 * whole UTF-8 texts. The text functions step through any_code_point, which stops at the first
 * match, so an empty text answers false.
 */
#include "render/unicode.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace folionix::render {

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is room enough.
    out.reserve(text.size());
    any_code_point(text, [&](char32_t c) {
        out.push_back(c);
        // Returning false keeps the walk going to the end of the text.
        return false;
    });
    return out;
}

bool is_white_space(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_numeric(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return true;
    }
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_alphabetic(char32_t c) {
    return u_isUAlphabetic(static_cast<UChar32>(c));
}

bool is_right_to_left(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool has_non_white_space(std::string_view text) {
    return any_code_point(text, [](char32_t c) { return !is_white_space(c); });
}

bool has_right_to_left(std::string_view text) {
    return any_code_point(text, is_right_to_left);
}

}  // namespace folionix::render

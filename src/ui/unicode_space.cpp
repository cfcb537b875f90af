/*
 * Trims a UTF-8 view from both ends by decoding one character at a time and testing it against the
 * white-space set. The result is a part of the caller's text, not a copy, so it is valid as long
 * as that text is. Malformed bytes stop the trimming and stay in the result.
 */
#include "ui/unicode_space.hpp"

#include <array>
#include <cstdint>

namespace folionix::ui {

namespace {

bool is_white_space(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680) {
        return true;
    }
    return (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes the character at the front; returns its length, or 0 for a malformed byte.
std::size_t decode_front(std::string_view text, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    // The lead byte's top bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A
    // continuation byte at the front gives 0. The text must not be empty, which both trimming
    // loops check first.
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || len > text.size()) return 0;
    // The mask keeps the lead byte's payload, and each further byte adds six bits: E3 80 80 starts
    // as 3 and becomes U+3000.
    out = len == 1 ? b0 : b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) out = (out << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return len;
}

// Length of the character that ends the text.
std::size_t back_length(std::string_view text) {
    std::size_t len = 1;
    // Steps back over continuation bytes (10xxxxxx) to a possible lead byte, at most 4 bytes in
    // all.
    while (len < text.size() && len < 4 &&
           (static_cast<unsigned char>(text[text.size() - len]) & 0xC0) == 0x80) {
        ++len;
    }
    return len;
}

}  // namespace

std::string_view trim_unicode(std::string_view text) {
    char32_t c;
    while (!text.empty()) {
        const std::size_t len = decode_front(text, c);
        // `c` is not set when the length is 0, so the length has to be tested first.
        if (len == 0 || !is_white_space(c)) break;
        text.remove_prefix(len);
    }
    while (!text.empty()) {
        const std::size_t len = back_length(text);
        // The decoded length must match the bytes stepped over; otherwise the tail is not one
        // whole character, as with a stray continuation byte after an ASCII letter.
        if (decode_front(text.substr(text.size() - len), c) != len || !is_white_space(c)) break;
        text.remove_suffix(len);
    }
    return text;
}

}  // namespace folionix::ui

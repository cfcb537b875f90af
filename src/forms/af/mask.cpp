/*
 * Lays a value into a fixed pattern by walking the mask while one index moves forward through the
 * value. Both are decoded to code points first, so a multi-byte character fills one slot.
 */
#include "forms/af/mask.hpp"

#include "base/utf8.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

bool is_letter_or_digit(char32_t c) {
    return is_letter(c) || is_wide_digit(c);
}

}  // namespace

std::string_view special_mask(std::uint8_t special) {
    switch (special) {
        case 0:
            return "99999";
        case 1:
            return "99999-9999";
        case 2:
            return "(999) 999-9999";
        default:
            return "999-99-9999";
    }
}

std::optional<std::string> apply_mask(std::string_view mask, std::string_view value) {
    const std::u32string chars = code_points(value);
    std::size_t next = 0;
    std::string out;
    for (char32_t m : code_points(mask)) {
        if (m != '9' && m != 'A' && m != 'O' && m != 'X') {
            base::append_utf8(out, m);
            continue;
        }
        // Punctuation already in the value is passed over, so "555.123.4567" and "5551234567" both
        // give "(555) 123-4567" under the phone mask.
        while (next < chars.size() && !is_letter_or_digit(chars[next])) {
            ++next;
        }
        if (next >= chars.size()) {
            return std::nullopt;
        }
        const char32_t c = chars[next];
        const bool fits = m == '9' ? is_plain_digit(c) : m == 'A' ? is_letter(c) : true;
        if (!fits) {
            return std::nullopt;
        }
        base::append_utf8(out, c);
        ++next;
    }
    // Trailing punctuation is accepted, but a sixth digit under "99999" rejects the value instead
    // of being cut off.
    for (; next < chars.size(); ++next) {
        if (is_letter_or_digit(chars[next])) {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace folionix::forms

#include "i18n/arabic_shaping.hpp"

#include <algorithm>
#include <vector>

#include <unicode/ushape.h>

#include "i18n/unicode_text.hpp"

namespace folionix::i18n {
namespace {

// Letters, marks and digits of the Arabic blocks, plus the joiners that steer joining. All of
// them lie in the Basic Multilingual Plane, so one UTF-16 unit each.
bool joins_in_arabic_stretch(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || c == 0x200C || c == 0x200D;
}

bool holds_arabic_letter(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char32_t c) { return c >= 0x0600 && c <= 0x08FF && c != 0x200C; });
}

// One stretch in reading order. A failure of the shaper leaves the stretch as it was: unjoined
// letters are still readable.
std::u32string shape_stretch(std::u32string_view logical) {
    std::u16string units(logical.begin(), logical.end());
    std::u16string shaped(units.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    // Lam followed by alef becomes one ligature; the text gets shorter rather than padded with
    // spaces, which would show as gaps inside a word.
    const std::int32_t length = u_shapeArabic(
        units.data(), static_cast<std::int32_t>(units.size()), shaped.data(),
        static_cast<std::int32_t>(shaped.size()),
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LAMALEF_RESIZE, &status);
    if (U_FAILURE(status) || length < 0 || static_cast<std::size_t>(length) > shaped.size()) {
        return std::u32string(logical);
    }
    return std::u32string(shaped.begin(), shaped.begin() + length);
}

std::string shape_stretches(std::string_view text, bool drawing_order) {
    const std::u32string chars = decode_utf8(text);
    if (!holds_arabic_letter(chars)) {
        return std::string(text);
    }
    std::u32string out;
    out.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size();) {
        if (!joins_in_arabic_stretch(chars[i])) {
            out.push_back(chars[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < chars.size() && joins_in_arabic_stretch(chars[end])) {
            ++end;
        }
        std::u32string stretch(chars.begin() + static_cast<std::ptrdiff_t>(i),
                               chars.begin() + static_cast<std::ptrdiff_t>(end));
        if (drawing_order) {
            std::reverse(stretch.begin(), stretch.end());
        }
        std::u32string shaped = shape_stretch(stretch);
        if (drawing_order) {
            std::reverse(shaped.begin(), shaped.end());
        }
        out += shaped;
        i = end;
    }
    return encode_utf8(out);
}

}  // namespace

std::string shape_arabic_for_drawing(std::string_view text) {
    return shape_stretches(text, true);
}

}  // namespace folionix::i18n

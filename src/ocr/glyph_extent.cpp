/*
 * Judges how high a word reaches from its characters alone, without looking at glyph shapes. The
 * word is decoded from UTF-8 one code point at a time, and each is tested for being a letter or
 * digit and for being tall.
 */
#include "ocr/glyph_extent.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace folionix::ocr {
namespace {

constexpr std::string_view kTallMarks = "bdfhijklt!?/\\()[]{}|'\"#$%&@";

// Wider than ASCII: letters of any script count, and so do characters with a numeric type, such as
// "²".
bool alphanumeric(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool tall(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The range test must come before the cast, which would otherwise fold larger code points onto
    // ASCII: U+0162 would turn into "b".
    if (c < 0x80 && kTallMarks.find(static_cast<char>(c)) != std::string_view::npos) return true;
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE)) return true;
    // Letters from U+00AA on count as tall whatever their shape, so "é" and also "α" reach the cap
    // height.
    return c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

}  // namespace

WordTop word_top(std::string_view text) {
    bool any_alphanumeric = false, any_tall = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        pos += step.length;
        any_alphanumeric = any_alphanumeric || alphanumeric(step.code_point);
        any_tall = any_tall || tall(step.code_point);
    }
    // Tested first because marks can be tall without a letter: "(!)" gives Marks. "nose" gives
    // XHeight, and "note" gives Cap through its "t".
    if (!any_alphanumeric) return WordTop::Marks;
    return any_tall ? WordTop::Cap : WordTop::XHeight;
}

}  // namespace folionix::ocr

/*
 * Folds text one code point at a time, so the result for a character never depends on its
 * neighbours, and a query and a page folded separately stay comparable. The string version decodes
 * the UTF-8 and passes each code point to fold_char_for_search, which settles the i and sigma
 * forms itself and leaves the rarer capitals to ICU.
 */
#include "render/search_fold.hpp"

#include <unicode/ucasemap.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "base/utf8.hpp"
#include "render/unicode.hpp"

namespace folionix::render {

namespace {

// Full lower-case mapping of one character (one to three characters), or the character itself.
void append_full_lower(char32_t c, std::string& out) {
    UChar source[2];
    int32_t source_length = 0;
    UBool error = false;
    U16_APPEND(source, source_length, 2, static_cast<UChar32>(c), error);
    if (error) {
        base::append_utf8(out, c);
        return;
    }
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strToLower(lowered, 8, source, source_length, "", &status);
    if (U_FAILURE(status) || n > 8) {
        base::append_utf8(out, c);
        return;
    }
    for (int32_t i = 0; i < n;) {
        UChar32 d;
        U16_NEXT(lowered, i, n, d);
        base::append_utf8(out, static_cast<char32_t>(d));
    }
}

}  // namespace

void fold_char_for_search(char32_t c, std::string& out) {
    // Must come before the general mapping: Unicode's full lower case turns U+0130 into i plus a
    // combining dot and leaves U+0131 and the final sigma U+03C2 unchanged.
    switch (c) {
        case U'I':
        case U'i':
        case 0x0130:
        case 0x0131:
            out += 'i';
            return;
        case 0x03A3:
        case 0x03C2:
        case 0x03C3:
            out += "\xCF\x83";  // σ
            return;
        default:
            break;
    }
    if (c >= U'A' && c <= U'Z') {
        out += static_cast<char>(c - U'A' + U'a');
    } else if (c < 0xC0) {
        // Below U+00C0 only A to Z have a lower-case mapping.
        base::append_utf8(out, c);
    } else {
        append_full_lower(c, out);
    }
}

std::string fold_for_search(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decode_utf8(text)) {
        fold_char_for_search(c, out);
    }
    return out;
}

}  // namespace folionix::render

/*
 * Inverts NFKD over four blocks: each code point is normalized alone, and one that yields exactly
 * one different code point is filed under that result. The table is built on the first lookup and
 * never changes afterwards, so the returned references stay valid until static destruction.
 */
#include "edit/text/compatibility_forms.hpp"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <array>
#include <map>
#include <utility>

namespace folionix::edit {

namespace {

// The blocks whose characters decompose to one unified ideograph.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kFormBlocks = {{
    {0x2E80, 0x2EFF},    // CJK radicals supplement
    {0x2F00, 0x2FDF},    // Kangxi radicals
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0x2F800, 0x2FA1F},  // their supplement
}};

// The one code point `c` decomposes to, or 0.
char32_t single_decomposition(const UNormalizer2* nfkd, char32_t c) {
    UChar source[2];
    int32_t length = 0;
    UBool error = false;
    // Code points past U+FFFF take two units: U+2F800 becomes D87E DC00.
    U16_APPEND(source, length, 2, static_cast<UChar32>(c), error);
    if (error)
        return 0;
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    // A result longer than 8 units sets a failure status, and so counts as no single
    // decomposition.
    const int32_t written = unorm2_normalize(nfkd, source, length, out, 8, &status);
    if (U_FAILURE(status) || written < 1)
        return 0;
    int32_t at = 0;
    UChar32 first = 0;
    U16_NEXT(out, at, written, first);
    // The first code point must use up the whole result; a character that normalizes to itself is
    // dropped too.
    return at == written && static_cast<char32_t>(first) != c ? static_cast<char32_t>(first) : 0;
}

std::map<char32_t, std::vector<char32_t>> build_forms() {
    std::map<char32_t, std::vector<char32_t>> forms;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    if (U_FAILURE(status) || !nfkd)
        return forms;
    for (const auto& [low, high] : kFormBlocks) {
        for (char32_t c = low; c <= high; ++c) {
            // U+2F00 is filed under U+4E00. Blocks and code points ascend, so each list does as
            // well.
            if (const char32_t base = single_decomposition(nfkd, c))
                forms[base].push_back(c);
        }
    }
    return forms;
}

}  // namespace

const std::vector<char32_t>& compatibility_forms(char32_t ideograph) {
    static const std::map<char32_t, std::vector<char32_t>> forms = build_forms();
    static const std::vector<char32_t> none;
    const auto found = forms.find(ideograph);
    return found == forms.end() ? none : found->second;
}

}  // namespace folionix::edit

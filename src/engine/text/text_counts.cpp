/*
 * Counts words, characters and non-space characters of a text in three separate passes. Words come
 * from the segmenter, whose segments also include spaces and punctuation, so only those with a
 * letter or number in them count: "well-known 3.5!" has three.
 */
#include "engine/text/text_counts.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/text/word_boundaries.hpp"

namespace folionix::engine {
namespace {

bool counts_as_word_char(UChar32 cp) {
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
        return true;
    // Covers decimal digits, letter-like numbers and other numbers, so "½" on its own is a word.
    const auto mask = U_GET_GC_MASK(cp);
    return (mask & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

bool holds_word_char(std::string_view segment) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(segment.data());
    const auto size = static_cast<std::int32_t>(segment.size());
    std::int32_t i = 0;
    while (i < size) {
        UChar32 cp = 0;
        U8_NEXT_OR_FFFD(bytes, i, size, cp);
        if (counts_as_word_char(cp))
            return true;
    }
    return false;
}

}  // namespace

TextCounts count_text(std::string_view text) {
    TextCounts counts;
    WordSegmenter segments(text);
    // An empty segment is the end signal; until then each one holds at least one character.
    for (auto segment = segments.next(); !segment.empty(); segment = segments.next()) {
        if (holds_word_char(segment))
            ++counts.words;
    }
    for (unsigned char byte : text) {
        // Skips UTF-8 continuation bytes (binary 10xxxxxx), so "é", stored as C3 A9, counts once.
        if ((byte & 0xC0) != 0x80)
            ++counts.characters;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < size) {
        UChar32 cp = 0;
        U8_NEXT_OR_FFFD(bytes, i, size, cp);
        if (!u_isUWhiteSpace(cp))
            ++counts.characters_without_spaces;
    }
    return counts;
}

}  // namespace folionix::engine

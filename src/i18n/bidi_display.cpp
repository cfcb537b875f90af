/*
 * Converts UTF-8 text from logical order to display order with the ICU bidi analysis, and from
 * there to the order a left-to-right glyph drawer needs. append_visual and to_visual_multiline
 * decode to UTF-16, analyse the paragraphs and pass each line to reorder_line. Its output has the
 * runs at their display places but keeps every stretch of right-to-left letters in reading order.
 * for_left_to_right_drawing turns those stretches around, and as_drawn runs the whole chain with
 * Arabic shaping last, because the shaper expects drawing order.
 */
#include "i18n/bidi_display.hpp"

#include <unicode/ubidi.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "i18n/arabic_shaping.hpp"
#include "i18n/unicode_text.hpp"

namespace folionix::i18n::bidi {
namespace {

// Objects opened by the library must be given back through ubidi_close, not delete.
struct DisplayBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using BidiHandle = std::unique_ptr<UBiDi, DisplayBidiCloser>;

// Marks, embeddings, overrides and isolates. They steer the analysis, so they stay in the units
// and are dropped only as characters are written out; removing them earlier would change the
// order.
bool is_bidi_format(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Zero-width non-joiner and joiner. They sit inside words, and a stretch that broke at one would
// be reversed in two halves, leaving the halves of the word swapped.
bool is_joiner(char32_t c) {
    return c == 0x200C || c == 0x200D;
}

// The characters of bidi class B, which end a paragraph for the library. U+2028 is not among them,
// since its class is white space.
bool is_paragraph_separator(char32_t c) {
    return c == 0x0A || c == 0x0D || c == 0x1C || c == 0x1D || c == 0x1E || c == 0x85 ||
           c == 0x2029;
}

// Reversing a run also reverses its brackets: "(x)" would come out as ")x(" without the swap.
// Characters outside these pairs are returned as they are.
char32_t mirrored(char32_t c) {
    switch (c) {
        case U'(': return U')';
        case U')': return U'(';
        case U'<': return U'>';
        case U'>': return U'<';
        case U'[': return U']';
        case U']': return U'[';
        case U'{': return U'}';
        case U'}': return U'{';
        case U'«': return U'»';
        case U'»': return U'«';
        default: return c;
    }
}

// The text in the form the library analyses, with the byte offset of every UTF-16 unit so that
// word ranges (bytes) and runs (units) can meet. A byte that starts no valid sequence is one
// U+FFFD.
struct Utf16Text {
    std::u16string units;
    std::vector<std::size_t> byte_of;  // per unit, plus one past the end
};

// Decodes the character at `at`, which must be below text.size(), and returns the bytes used. A
// bad sequence uses up one byte, so the next byte gets its own chance: E2 82 41 gives U+FFFD,
// U+FFFD and 'A'.
std::size_t decode_one(std::string_view text, std::size_t at, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    std::size_t len = 1;
    char32_t c = b0;
    char32_t min = 0;
    if (b0 >= 0x80) {
        if ((b0 & 0xE0) == 0xC0) {
            len = 2, c = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, c = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, c = b0 & 0x07, min = 0x10000;
        } else {
            out = 0xFFFD;
            return 1;
        }
        bool ok = at + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[at + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // `min` catches overlong forms: C0 AF decodes to 0x2F, below 0x80, and is refused.
        // Surrogate values are refused because in UTF-16 they would read as half of a pair.
        if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out = 0xFFFD;
            return 1;
        }
    }
    out = c;
    return len;
}

Utf16Text to_utf16(std::string_view text) {
    Utf16Text t;
    t.units.reserve(text.size());
    t.byte_of.reserve(text.size() + 1);
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t len = decode_one(text, at, c);
        if (c >= 0x10000) {
            t.units.push_back(static_cast<char16_t>(U16_LEAD(c)));
            t.units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
            // Both halves of a pair carry the offset of the same character, which keeps byte_of
            // parallel to units.
            t.byte_of.push_back(at);
            t.byte_of.push_back(at);
        } else {
            t.units.push_back(static_cast<char16_t>(c));
            t.byte_of.push_back(at);
        }
        at += len;
    }
    // The closing entry gives the position one past the last unit a byte offset too, so a range
    // may end with the text.
    t.byte_of.push_back(text.size());
    return t;
}

// The unit that starts at a byte offset (the offset is a character boundary).
std::int32_t unit_at(const Utf16Text& t, std::size_t byte) {
    // Offsets never decrease, so bisection works, and the first of two equal entries is the lead
    // half of a pair. A one-byte character followed by a two-byte one has offsets 0, 1, 3: byte 3
    // gives unit 2, the end.
    const auto it = std::lower_bound(t.byte_of.begin(), t.byte_of.end(), byte);
    return static_cast<std::int32_t>(it - t.byte_of.begin());
}

// Moves i past the character, by one unit or two. The trail is looked for before `end` only, so a
// read cannot leave the run.
char32_t unit_char(const std::u16string& units, std::int32_t& i, std::int32_t end) {
    char32_t c = units[static_cast<std::size_t>(i++)];
    if (U16_IS_LEAD(c) && i < end && U16_IS_TRAIL(units[static_cast<std::size_t>(i)])) {
        c = U16_GET_SUPPLEMENTARY(c, units[static_cast<std::size_t>(i++)]);
    }
    return c;
}

bool has_right_to_left(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;  // ASCII holds no right-to-left character: the common case stays cheap
            continue;
        }
        char32_t c = 0;
        at += decode_one(text, at, c);
        if (is_right_to_left(c)) {
            return true;
        }
    }
    return false;
}

// Writes the stretches of right-to-left letters (and joiners between them) back in reading order.
void append_stretches_in_reading_order(std::u32string& out, std::u32string_view scratch) {
    for (std::size_t i = 0; i < scratch.size();) {
        if (!is_right_to_left(scratch[i]) && !is_joiner(scratch[i])) {
            out.push_back(scratch[i++]);
            continue;
        }
        std::size_t j = i;
        while (j < scratch.size() && (is_right_to_left(scratch[j]) || is_joiner(scratch[j]))) {
            ++j;
        }
        // With capitals for right-to-left letters, logical "ab CD EF" arrives here as "ab FE DC"
        // and leaves as "ab EF CD". The turn undoes itself on a second pass, which
        // for_left_to_right_drawing relies on.
        for (std::size_t k = j; k > i; --k) {
            out.push_back(scratch[k - 1]);
        }
        i = j;
    }
}

// One line [start, end) of an analysed paragraph (units), appended in display order.
void reorder_line(std::u32string& out, UBiDi* paragraph, const std::u16string& units,
                  std::int32_t start, std::int32_t end) {
    if (end <= start) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    BidiHandle line(ubidi_openSized(end - start, 0, &status));
    if (line) {
        // The library orders lines, not paragraphs: white space at the end of the line takes the
        // paragraph's direction. The range must lie within one paragraph, otherwise the call
        // reports an error. The line object refers to the paragraph object, which has to outlive
        // it.
        ubidi_setLine(paragraph, start, end, line.get(), &status);
    }
    // Counting the runs can fail as well, so it comes before the status test.
    const std::int32_t runs = line && U_SUCCESS(status) ? ubidi_countRuns(line.get(), &status) : 0;
    if (!line || U_FAILURE(status)) {
        // Without the analysis the line stays in logical order rather than being lost.
        for (std::int32_t i = start; i < end;) {
            const char32_t c = unit_char(units, i, end);
            if (!is_bidi_format(c)) out.push_back(c);
        }
        return;
    }
    std::u32string scratch;
    for (std::int32_t r = 0; r < runs; ++r) {
        std::int32_t run_start = 0;
        std::int32_t run_length = 0;
        const UBiDiDirection direction =
            ubidi_getVisualRun(line.get(), r, &run_start, &run_length);
        // Run positions count from the start of the line: in a line that starts at unit 10, a run
        // at 3 begins at unit 13.
        const std::int32_t from = start + run_start;
        const std::int32_t to = from + run_length;
        // Whole characters are collected before any reversal, as reversing units would tear
        // surrogate pairs apart.
        std::u32string chars;
        for (std::int32_t i = from; i < to;) {
            chars.push_back(unit_char(units, i, to));
        }
        if (direction == UBIDI_RTL) {
            for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
                if (!is_bidi_format(*it)) scratch.push_back(mirrored(*it));
            }
        } else {
            for (const char32_t c : chars) {
                if (!is_bidi_format(c)) scratch.push_back(c);
            }
        }
    }
    append_stretches_in_reading_order(out, scratch);
}

// Returns null when the analysis fails. The library keeps a pointer to the text instead of copying
// it, so `units` must stay alive and unchanged as long as the handle is used.
BidiHandle analyse(const std::u16string& units, UBiDiLevel level) {
    UErrorCode status = U_ZERO_ERROR;
    BidiHandle bidi(ubidi_openSized(static_cast<std::int32_t>(units.size()), 0, &status));
    if (!bidi || U_FAILURE(status)) {
        return nullptr;
    }
    ubidi_setPara(bidi.get(), units.data(), static_cast<std::int32_t>(units.size()), level,
                  nullptr, &status);
    return U_SUCCESS(status) ? std::move(bidi) : nullptr;
}

// The fallback when analysis fails: logical order is kept, but the format characters still go, as
// they do in reordered text.
void append_unanalysed(std::string& out, std::string_view text) {
    for (const char32_t c : decode_utf8(text)) {
        if (!is_bidi_format(c)) out += encode_utf8(std::u32string_view(&c, 1));
    }
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> word_ranges(std::string_view text,
                                                             std::size_t start, std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> words;
    const auto continuation = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    // A reversed range, one past the end, or one that cuts into a character gives no words. An end
    // equal to text.size() is allowed.
    if (end < start || end > text.size() || continuation(start) || continuation(end)) {
        return words;
    }
    std::optional<std::size_t> word_start;
    // Ranges are half-open byte offsets into the whole text: " ab  c " from 0 to 7 gives {1, 3}
    // and {5, 6}.
    for (std::size_t at = start; at < end;) {
        char32_t c = 0;
        const std::size_t len = decode_one(text, at, c);
        if (is_white_space(c)) {
            if (word_start) words.emplace_back(*word_start, at);
            word_start.reset();
        } else if (!word_start) {
            word_start = at;
        }
        at += len;
    }
    // A word that touches the end has no white space after it to close it.
    if (word_start) words.emplace_back(*word_start, end);
    return words;
}

void append_visual(std::string& out, std::string_view text, std::uint8_t paragraph_level) {
    if (text.empty()) {
        return;
    }
    const Utf16Text t = to_utf16(text);
    // Only the direction bit of the level counts: 3 is analysed as 1, and 2 as 0.
    const BidiHandle bidi = analyse(t.units, paragraph_level & 1);
    if (!bidi) {
        append_unanalysed(out, text);
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t count = ubidi_countParagraphs(bidi.get());
    std::u32string visual;
    for (std::int32_t p = 0; p < count; ++p) {
        std::int32_t start = 0;
        std::int32_t limit = 0;
        ubidi_getParagraphByIndex(bidi.get(), p, &start, &limit, nullptr, &status);
        if (U_FAILURE(status)) break;
        // `limit` lies after the paragraph separator, so line ends stay in the output here, unlike
        // in to_visual_multiline.
        reorder_line(visual, bidi.get(), t.units, start, limit);
    }
    out += encode_utf8(visual);
}

std::string to_visual(std::string_view text) {
    // Without right-to-left characters the text comes back byte for byte, format characters
    // included.
    if (!has_right_to_left(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    // Level 0 fixes the base direction as left to right, whatever the text starts with.
    append_visual(out, text, 0);
    return out;
}

std::string to_visual_multiline(std::string_view text) {
    if (!has_right_to_left(text)) {
        return std::string(text);
    }
    const Utf16Text t = to_utf16(text);
    // Each paragraph takes its direction from its first strong character, left to right if it has
    // none. With capitals for right-to-left letters, "AB cd" becomes "cd AB" here, while to_visual
    // leaves "AB cd".
    const BidiHandle bidi = analyse(t.units, UBIDI_DEFAULT_LTR);
    if (!bidi) {
        std::string out;
        append_unanalysed(out, text);
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t count = ubidi_countParagraphs(bidi.get());
    std::vector<std::string> lines;
    for (std::int32_t p = 0; p < count; ++p) {
        std::int32_t start = 0;
        std::int32_t limit = 0;
        ubidi_getParagraphByIndex(bidi.get(), p, &start, &limit, nullptr, &status);
        if (U_FAILURE(status)) break;
        // The library makes the line feed of a CR LF pair a paragraph of its own.
        if (limit - start == 1 && t.units[static_cast<std::size_t>(start)] == u'\n' && start > 0 &&
            t.units[static_cast<std::size_t>(start) - 1] == u'\r') {
            continue;
        }
        std::int32_t end = limit;
        while (end > start && is_paragraph_separator(t.units[static_cast<std::size_t>(end) - 1])) {
            --end;
        }
        const auto words = word_ranges(text, t.byte_of[static_cast<std::size_t>(start)],
                                       t.byte_of[static_cast<std::size_t>(end)]);
        std::u32string line;
        if (!words.empty()) {
            // Reorders from the first word's start to the last word's end, so white space at the
            // edges is dropped and inner white space kept.
            reorder_line(line, bidi.get(), t.units, unit_at(t, words.front().first),
                         unit_at(t, words.back().second));
        }
        // A blank paragraph adds an empty line, so blank lines survive. A separator at the very
        // end of the text adds none.
        lines.push_back(encode_utf8(line));
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

std::string for_left_to_right_drawing(std::string_view display_text) {
    if (!has_right_to_left(display_text)) {
        return std::string(display_text);
    }
    std::u32string out;
    // Expects text already in display order; it turns letters within their stretches and does not
    // move the stretches themselves.
    append_stretches_in_reading_order(out, decode_utf8(display_text));
    return encode_utf8(out);
}

std::string as_drawn(std::string_view text) {
    return shape_arabic_for_drawing(for_left_to_right_drawing(to_visual(text)));
}

}  // namespace folionix::i18n::bidi

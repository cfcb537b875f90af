// FOLIONIX_ALONE: a class of its header holds a type local to this file, which a unity batch
// would read as a header's own (GCC warns of its linkage there).
#include "ui/bidi/bidi_display.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "i18n/arabic_shaping.hpp"
#include "i18n/unicode_text.hpp"

namespace folionix::ui::bidi {

using i18n::decode_utf8;
using i18n::encode_utf8;
using i18n::is_white_space;
using i18n::shape_arabic_for_drawing;

namespace {

struct DisplayBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using BidiHandle = std::unique_ptr<UBiDi, DisplayBidiCloser>;

bool is_bidi_format(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool is_joiner(char32_t c) {
    return c == 0x200C || c == 0x200D;
}

bool is_paragraph_separator(char32_t c) {
    return c == 0x0A || c == 0x0D || c == 0x1C || c == 0x1D || c == 0x1E || c == 0x85 ||
           c == 0x2029;
}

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
            t.byte_of.push_back(at);
            t.byte_of.push_back(at);
        } else {
            t.units.push_back(static_cast<char16_t>(c));
            t.byte_of.push_back(at);
        }
        at += len;
    }
    t.byte_of.push_back(text.size());
    return t;
}

// The unit that starts at a byte offset (the offset is a character boundary).
std::int32_t unit_at(const Utf16Text& t, std::size_t byte) {
    const auto it = std::lower_bound(t.byte_of.begin(), t.byte_of.end(), byte);
    return static_cast<std::int32_t>(it - t.byte_of.begin());
}

char32_t unit_char(const std::u16string& units, std::int32_t& i, std::int32_t end) {
    char32_t c = units[static_cast<std::size_t>(i++)];
    if (U16_IS_LEAD(c) && i < end && U16_IS_TRAIL(units[static_cast<std::size_t>(i)])) {
        c = U16_GET_SUPPLEMENTARY(c, units[static_cast<std::size_t>(i++)]);
    }
    return c;
}

// Writes the stretches of right-to-left letters (and joiners between them) back in reading order.
void append_stretches_in_reading_order(std::u32string& out, std::u32string_view scratch) {
    for (std::size_t i = 0; i < scratch.size();) {
        if (!is_rtl_char(scratch[i]) && !is_joiner(scratch[i])) {
            out.push_back(scratch[i++]);
            continue;
        }
        std::size_t j = i;
        while (j < scratch.size() && (is_rtl_char(scratch[j]) || is_joiner(scratch[j]))) {
            ++j;
        }
        for (std::size_t k = j; k > i; --k) {
            out.push_back(scratch[k - 1]);
        }
        i = j;
    }
}

// A combining mark right after a bracket takes the bracket's level: the library leaves such a
// mark to the neutral rules, while a paired bracket's new direction belongs to its marks too.
void give_marks_their_bracket_levels(const std::u32string& chars, std::vector<UBiDiLevel>& levels) {
    std::optional<std::size_t> bracket;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (u_charDirection(static_cast<UChar32>(chars[i])) == U_DIR_NON_SPACING_MARK) {
            if (bracket) levels[i] = levels[*bracket];
            continue;
        }
        bracket.reset();
        if (u_getIntPropertyValue(static_cast<UChar32>(chars[i]), UCHAR_BIDI_PAIRED_BRACKET_TYPE) !=
            U_BPT_NONE) {
            bracket = i;
        }
    }
}

// One line [start, end) of an analysed paragraph (units), appended in display order.
void reorder_units(std::u32string& out, UBiDi* paragraph, const std::u16string& units,
                   std::int32_t start, std::int32_t end) {
    if (end <= start) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    BidiHandle line(ubidi_openSized(end - start, 0, &status));
    if (line) {
        ubidi_setLine(paragraph, start, end, line.get(), &status);
    }
    const UBiDiLevel* unit_levels =
        line && U_SUCCESS(status) ? ubidi_getLevels(line.get(), &status) : nullptr;
    if (unit_levels == nullptr || U_FAILURE(status)) {
        // Without the analysis the line stays in logical order rather than being lost.
        for (std::int32_t i = start; i < end;) {
            const char32_t c = unit_char(units, i, end);
            if (!is_bidi_format(c)) out.push_back(c);
        }
        return;
    }
    std::u32string chars;
    std::vector<UBiDiLevel> levels;
    for (std::int32_t i = start; i < end;) {
        levels.push_back(unit_levels[i - start]);
        chars.push_back(unit_char(units, i, end));
    }
    give_marks_their_bracket_levels(chars, levels);
    std::vector<std::int32_t> visual(chars.size());
    ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(levels.size()), visual.data());
    std::u32string scratch;
    for (const std::int32_t at : visual) {
        const char32_t c = chars[static_cast<std::size_t>(at)];
        if (is_bidi_format(c)) continue;
        scratch.push_back((levels[static_cast<std::size_t>(at)] & 1) != 0 ? mirrored(c) : c);
    }
    append_stretches_in_reading_order(out, scratch);
}

// Unicode pairs brackets with a stack of 63 openers; an opener beyond that ends the pairing for
// the rest of its paragraph, and the brackets not paired by then count as plain neutrals. The
// library keeps pairing at any depth, so in a paragraph that overflows the brackets left unpaired
// are handed to it as "!", a neutral that pairs with nothing. Paragraphs within the limit are
// analysed as they are.
std::vector<char16_t> with_unpaired_brackets_neutral(const std::u16string& units) {
    constexpr std::size_t stack_limit = 63;
    std::vector<char16_t> analysed;
    std::size_t paragraph_start = 0;
    while (paragraph_start < units.size()) {
        std::size_t end = paragraph_start;
        while (end < units.size() && !is_paragraph_separator(units[end])) ++end;
        struct Opener {
            UChar32 closing;
            std::size_t at;
        };
        std::vector<Opener> openers;
        std::vector<bool> paired(end - paragraph_start, false);
        bool overflow = false;
        for (std::size_t i = paragraph_start; i < end && !overflow; ++i) {
            const UChar32 c = units[i];
            const auto type = u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
            if (u_charDirection(c) != U_OTHER_NEUTRAL) continue;
            if (type == U_BPT_OPEN) {
                if (openers.size() == stack_limit) {
                    overflow = true;
                } else {
                    openers.push_back({u_getBidiPairedBracket(c), i});
                }
            } else if (type == U_BPT_CLOSE) {
                for (std::size_t k = openers.size(); k > 0; --k) {
                    if (openers[k - 1].closing != c) continue;
                    paired[openers[k - 1].at - paragraph_start] = true;
                    paired[i - paragraph_start] = true;
                    openers.resize(k - 1);
                    break;
                }
            }
        }
        if (overflow) {
            if (analysed.empty()) analysed.assign(units.begin(), units.end());
            for (std::size_t i = paragraph_start; i < end; ++i) {
                if (!paired[i - paragraph_start] &&
                    u_getIntPropertyValue(units[i], UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_NONE)
                    analysed[i] = u'!';
            }
        }
        paragraph_start = end + 1;
    }
    return analysed;
}

// Analyses the text's units; `kept` holds what the library reads while the analysis lives.
BidiHandle analyse(const std::u16string& units, UBiDiLevel level, std::vector<char16_t>& kept) {
    UErrorCode status = U_ZERO_ERROR;
    BidiHandle bidi(ubidi_openSized(static_cast<std::int32_t>(units.size()), 0, &status));
    if (!bidi || U_FAILURE(status)) {
        return nullptr;
    }
    kept = with_unpaired_brackets_neutral(units);
    const char16_t* text = kept.empty() ? units.data() : kept.data();
    ubidi_setPara(bidi.get(), text, static_cast<std::int32_t>(units.size()), level, nullptr,
                  &status);
    return U_SUCCESS(status) ? std::move(bidi) : nullptr;
}

}  // namespace

bool is_rtl_char(char32_t c) {
    return i18n::is_right_to_left(c);
}

bool has_right_to_left(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;  // ASCII holds no right-to-left character: the common case stays cheap
            continue;
        }
        char32_t c = 0;
        at += decode_one(text, at, c);
        if (is_rtl_char(c)) {
            return true;
        }
    }
    return false;
}

struct Analysis::State {
    Utf16Text text;
    std::vector<char16_t> analysed;
    BidiHandle bidi;
};

Analysis::Analysis(std::string_view text) : state_(std::make_unique<State>()) {
    analyse_paragraphs(text, std::nullopt);
}

Analysis::Analysis(std::string_view text, std::uint8_t paragraph_level)
    : state_(std::make_unique<State>()) {
    analyse_paragraphs(text, static_cast<std::uint8_t>(paragraph_level & 1));
}

void Analysis::analyse_paragraphs(std::string_view text, std::optional<std::uint8_t> level) {
    state_->text = to_utf16(text);
    const Utf16Text& t = state_->text;
    if (t.units.empty()) return;
    state_->bidi = analyse(t.units, level ? *level : UBIDI_DEFAULT_LTR, state_->analysed);
    UBiDi* bidi = state_->bidi.get();
    if (bidi == nullptr) {
        // Without the analysis the text is one paragraph shown as it is.
        paragraphs_.push_back({0, text.size(), level.value_or(0) == 1, text.size()});
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t count = ubidi_countParagraphs(bidi);
    for (std::int32_t p = 0; p < count; ++p) {
        std::int32_t start = 0;
        std::int32_t limit = 0;
        UBiDiLevel paragraph_level = 0;
        ubidi_getParagraphByIndex(bidi, p, &start, &limit, &paragraph_level, &status);
        if (U_FAILURE(status)) break;
        // The library makes the line feed of a CR LF pair a paragraph of its own; lines of a
        // text taking their own directions are not broken there twice.
        if (!level && limit - start == 1 && t.units[static_cast<std::size_t>(start)] == u'\n' &&
            start > 0 && t.units[static_cast<std::size_t>(start) - 1] == u'\r') {
            continue;
        }
        std::int32_t end = limit;
        while (end > start && is_paragraph_separator(t.units[static_cast<std::size_t>(end) - 1])) {
            --end;
        }
        paragraphs_.push_back({t.byte_of[static_cast<std::size_t>(start)],
                               t.byte_of[static_cast<std::size_t>(end)],
                               (paragraph_level & 1) != 0,
                               t.byte_of[static_cast<std::size_t>(limit)]});
    }
}

Analysis::~Analysis() = default;

std::size_t Analysis::text_size() const {
    return state_->text.byte_of.back();
}

std::string Analysis::visual_line(std::size_t start, std::size_t end) const {
    const Utf16Text& t = state_->text;
    if (end <= start || end > t.byte_of.back()) return {};
    const std::int32_t from = unit_at(t, start);
    const std::int32_t to = unit_at(t, end);
    std::u32string line;
    if (state_->bidi) {
        reorder_units(line, state_->bidi.get(), t.units, from, to);
    } else {
        for (std::int32_t i = from; i < to;) {
            const char32_t c = unit_char(t.units, i, to);
            if (!is_bidi_format(c)) line.push_back(c);
        }
    }
    return encode_utf8(line);
}

std::vector<std::pair<std::size_t, std::size_t>> word_ranges(std::string_view text,
                                                             std::size_t start, std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> words;
    const auto continuation = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    if (end < start || end > text.size() || continuation(start) || continuation(end)) {
        return words;
    }
    constexpr std::size_t none = std::string_view::npos;
    std::size_t word_start = none;
    for (std::size_t at = start; at < end;) {
        char32_t c = 0;
        const std::size_t len = decode_one(text, at, c);
        if (is_white_space(c)) {
            if (word_start != none) words.emplace_back(word_start, at);
            word_start = none;
        } else if (word_start == none) {
            word_start = at;
        }
        at += len;
    }
    if (word_start != none) words.emplace_back(word_start, end);
    return words;
}

void reorder_line(std::string& out, std::string_view text, const Analysis& analysis,
                  std::size_t paragraph, std::size_t start, std::size_t end) {
    const std::vector<Analysis::Paragraph>& paragraphs = analysis.paragraphs();
    // An analysis of another text, or a paragraph it does not hold, has no line here.
    if (paragraph >= paragraphs.size() || text.size() != analysis.text_size()) return;
    const Analysis::Paragraph& in = paragraphs[paragraph];
    out += analysis.visual_line(std::max(start, in.start), std::min(end, in.limit));
}

void append_visual(std::string& out, std::string_view text, std::uint8_t paragraph_level) {
    if (text.empty()) {
        return;
    }
    const Analysis analysis(text, paragraph_level);
    for (std::size_t p = 0; p < analysis.paragraphs().size(); ++p) {
        const Analysis::Paragraph& paragraph = analysis.paragraphs()[p];
        reorder_line(out, text, analysis, p, paragraph.start, paragraph.limit);
    }
}

Visual to_visual(std::string_view text) {
    if (!has_right_to_left(text)) {
        return Visual(text);
    }
    std::string out;
    out.reserve(text.size());
    append_visual(out, text, 0);
    return Visual(std::move(out));
}

Visual to_visual_multiline(std::string_view text) {
    if (!has_right_to_left(text)) {
        return Visual(text);
    }
    const Analysis analysis(text);
    std::string out;
    const std::vector<Analysis::Paragraph>& paragraphs = analysis.paragraphs();
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) out += '\n';
        const auto words = word_ranges(text, paragraphs[p].start, paragraphs[p].end);
        if (!words.empty())
            reorder_line(out, text, analysis, p, words.front().first, words.back().second);
    }
    return Visual(std::move(out));
}

std::string for_left_to_right_drawing(std::string_view display_text) {
    if (!has_right_to_left(display_text)) {
        return std::string(display_text);
    }
    std::u32string out;
    append_stretches_in_reading_order(out, decode_utf8(display_text));
    return encode_utf8(out);
}

std::string as_drawn(std::string_view text) { return display_as_drawn(to_visual(text)); }

std::string display_as_drawn(std::string_view display_text) {
    return shape_arabic_for_drawing(for_left_to_right_drawing(display_text));
}

std::string lines_as_drawn(std::string_view text) {
    return display_as_drawn(to_visual_multiline(text));
}

}  // namespace folionix::ui::bidi

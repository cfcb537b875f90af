#include "edit/objects/text_font.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/utf8.hpp"
#include "edit/objects/text_box_layout.hpp"
#include "edit/text/rtl_order.hpp"
#include "fonts/font_program.hpp"
#include "fonts/text_shaping.hpp"
#include "fonts/winansi.hpp"

namespace folionix::edit {
namespace {

enum class StretchScript : std::int8_t { Plain = -1, Arabic = 0, Hebrew = 1, Thai = 2 };

bool is_thai_char(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}

bool is_hebrew_char(char32_t c) {
    return (c >= 0x0591 && c <= 0x05F4) || (c >= 0xFB1D && c <= 0xFB4F);
}

bool is_arabic_char(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x0870 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC);
}

// Formatting characters and marks steer the ordering only; nothing draws them.
bool is_directional_control(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

bool is_letter_or_digit(char32_t c) {
    const auto u = static_cast<UChar32>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           u_hasBinaryProperty(u, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(u, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::u32string decode_code_points(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        out.push_back(step.code_point);
        pos += std::max<std::size_t>(step.length, 1);
    }
    return out;
}

std::string encode_utf8_text(const std::u32string& text) {
    std::string out;
    for (char32_t c : text)
        base::append_utf8(out, c);
    return out;
}

struct PlanBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using PlanBidi = std::unique_ptr<UBiDi, PlanBidiCloser>;

// The text as UTF-16 for ICU, with the code point each unit belongs to.
struct Utf16Text {
    std::u16string units;
    std::vector<std::size_t> code_point_of;
};

Utf16Text utf16_of(const std::u32string& text) {
    Utf16Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c > 0xFFFF) {
            out.units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            out.code_point_of.insert(out.code_point_of.end(), 2, i);
        } else {
            out.units.push_back(static_cast<char16_t>(c));
            out.code_point_of.push_back(i);
        }
    }
    return out;
}

PlanBidi analyse_bidi(const Utf16Text& text, UBiDiLevel level) {
    PlanBidi bidi(ubidi_open());
    UErrorCode error = U_ZERO_ERROR;
    if (bidi)
        ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.units.data()),
                      static_cast<int32_t>(text.units.size()), level, nullptr, &error);
    if (!bidi || U_FAILURE(error))
        return nullptr;
    return bidi;
}

// A level run of the line, logical order, with its direction.
struct BidiLevelRun {
    std::u32string text;
    bool right_to_left = false;
    std::size_t logical_start = 0;  // code point index of the run's first character
};

std::vector<BidiLevelRun> visual_runs(const std::u32string& text, bool right_to_left) {
    const Utf16Text units = utf16_of(text);
    const PlanBidi bidi = analyse_bidi(units, right_to_left ? 1 : 0);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t count = bidi ? ubidi_countRuns(bidi.get(), &error) : -1;
    if (!bidi || U_FAILURE(error) || count < 0)
        return {BidiLevelRun{text, right_to_left, 0}};
    std::vector<BidiLevelRun> runs;
    for (int32_t r = 0; r < count; ++r) {
        int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &length);
        if (length <= 0)
            continue;
        const std::size_t first = units.code_point_of[static_cast<std::size_t>(start)];
        const std::size_t last = units.code_point_of[static_cast<std::size_t>(start + length - 1)];
        runs.push_back(
            BidiLevelRun{text.substr(first, last - first + 1), direction == UBIDI_RTL, first});
    }
    return runs;
}

struct ScriptSegment {
    StretchScript kind = StretchScript::Plain;
    std::u32string text;
};

StretchScript stretch_of(char32_t c, bool run_rtl, const std::vector<ScriptSegment>& so_far) {
    if (is_thai_char(c))
        return StretchScript::Thai;
    if (is_hebrew_char(c))
        return StretchScript::Hebrew;
    // Punctuation inside right-to-left text stays with the script around it, so the shaper
    // places it in the same direction.
    if (run_rtl && !so_far.empty() && so_far.back().kind == StretchScript::Hebrew &&
        !is_letter_or_digit(c) && fonts::hebrew_fallback_has_char(c))
        return StretchScript::Hebrew;
    if (is_arabic_char(c))
        return StretchScript::Arabic;
    if (run_rtl && !is_letter_or_digit(c) && fonts::arabic_fallback_has_char(c))
        return StretchScript::Arabic;
    return StretchScript::Plain;
}

std::vector<ScriptSegment> segments_of(const BidiLevelRun& run) {
    std::vector<ScriptSegment> segments;
    for (char32_t c : run.text) {
        if (is_directional_control(c))
            continue;
        const StretchScript kind = stretch_of(c, run.right_to_left, segments);
        if (segments.empty() || segments.back().kind != kind)
            segments.push_back(ScriptSegment{kind, {}});
        segments.back().text.push_back(c);
    }
    if (run.right_to_left)
        std::reverse(segments.begin(), segments.end());
    return segments;
}

// A right-to-left cluster of several characters (a lam-alef, a letter with its marks) as one
// part per character, the first drawing the whole outline: readers order what one glyph stands
// for left to right before they reverse the line, and would read such a cluster backwards. The
// parts come right to left as the characters read, in visual order like the clusters.
void split_for_extraction(std::vector<fonts::FallbackCluster>& clusters) {
    std::vector<fonts::FallbackCluster> out;
    out.reserve(clusters.size());
    for (fonts::FallbackCluster& cluster : clusters) {
        const std::u32string chars = decode_code_points(cluster.text);
        if (chars.size() < 2) {
            out.push_back(std::move(cluster));
            continue;
        }
        const double part = cluster.advance / static_cast<double>(chars.size());
        std::vector<fonts::FallbackCluster> parts;
        for (std::size_t k = 0; k < chars.size(); ++k) {
            fonts::FallbackCluster piece{{}, encode_utf8_text({chars[k]}), part, cluster.script};
            if (k == 0) {
                // Placed at the cluster's right end, so its outline moves back to the start.
                const double shift = cluster.advance - part;
                piece.glyphs = cluster.glyphs;
                for (fonts::ClusterGlyph& glyph : piece.glyphs)
                    glyph.x -= shift;
            }
            parts.push_back(std::move(piece));
        }
        out.insert(out.end(), std::make_move_iterator(parts.rbegin()),
                   std::make_move_iterator(parts.rend()));
    }
    clusters = std::move(out);
}

}  // namespace

std::optional<char32_t> first_undrawable_char(const AddedText& box) {
    const std::u32string text = decode_code_points(box.text);
    const auto line_break = [](char32_t c) { return c == U'\n' || c == U'\r'; };
    if (box.font) {
        for (const char32_t c : text) {
            if (!line_break(c) && !fonts::font_maps_text(*box.font, encode_utf8_text({c})))
                return c;
        }
        return std::nullopt;
    }
    // Thai goes first and alone: the rest of the text is then checked without it.
    if (std::ranges::any_of(text, is_thai_char)) {
        for (const char32_t c : text) {
            if (is_thai_char(c) && !fonts::thai_fallback_has_char(c))
                return c;
        }
        AddedText rest = box;
        rest.font.reset();
        std::u32string kept = text;
        std::erase_if(kept, is_thai_char);
        rest.text = encode_utf8_text(kept);
        return first_undrawable_char(rest);
    }
    // A letter its face lacks is reported before any other character the text has.
    for (const char32_t c : text) {
        if ((is_arabic_char(c) && c != 0x061C && !fonts::arabic_fallback_has_char(c)) ||
            (is_hebrew_char(c) && !fonts::hebrew_fallback_has_char(c)))
            return c;
    }
    // Arabic and Hebrew letters the faces have are drawn by them, not by the standard face. A
    // carriage return is no line break here: the standard face would draw it as "?".
    for (const char32_t c : text) {
        if (c == U'\n' || c == U'\t' || (is_arabic_char(c) && c != 0x061C) || is_hebrew_char(c))
            continue;
        if (!fonts::winansi_byte(c))
            return c;
    }
    return std::nullopt;
}

std::optional<char32_t> first_char_standard_fonts_cannot_draw(std::string_view text) {
    for (const char32_t c : decode_code_points(text)) {
        if (c == U'\n' || c == U'\t' || (is_arabic_char(c) && c != 0x061C))
            continue;
        if (fonts::winansi_byte(c) || (is_thai_char(c) && fonts::thai_fallback_has_char(c)))
            continue;
        return c;
    }
    return std::nullopt;
}

bool holds_arabic_letter(std::string_view text) {
    return std::ranges::any_of(decode_code_points(text),
                               [](char32_t c) { return is_arabic_char(c) && c != 0x061C; });
}

Result<FallbackPlan> plan_line(const AddedText& box, std::string_view line, bool right_to_left) {
    FallbackPlan plan;
    const std::u32string text = decode_code_points(line);
    if (text.empty())
        return plan;
    // Each run placed is keyed by where its text stands in the line: its level run's start,
    // then its place in that run (a right-to-left run's segments come reversed).
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, RunOrder>> keyed;
    for (const BidiLevelRun& run : visual_runs(text, right_to_left)) {
        std::vector<ScriptSegment> segments = segments_of(run);
        for (std::size_t s = 0; s < segments.size(); ++s) {
            const std::size_t place = run.right_to_left ? segments.size() - 1 - s : s;
            keyed.push_back(
                {{run.logical_start, place}, RunOrder{plan.runs.size(), run.right_to_left}});
            ScriptSegment& segment = segments[s];
            if (segment.kind == StretchScript::Plain) {
                if (run.right_to_left) {
                    std::reverse(segment.text.begin(), segment.text.end());
                    std::transform(segment.text.begin(), segment.text.end(), segment.text.begin(),
                                   [](char32_t c) { return bracket_partner(c).value_or(c); });
                }
                const std::string plain = encode_utf8_text(segment.text);
                plan.width += standard_width(box, plain);
                plan.runs.emplace_back(std::in_place_type<PlainLineRun>, plain);
                continue;
            }
            const auto script = static_cast<fonts::FallbackScript>(segment.kind);
            const std::string shaped_text = encode_utf8_text(segment.text);
            // Thai has no right-to-left stretches; the other two follow their run.
            const bool shaped_rtl = script != fonts::FallbackScript::Thai && run.right_to_left;
            auto clusters = fonts::shape_fallback_text(shaped_text, script, shaped_rtl);
            if (!clusters)
                return std::unexpected(
                    cluster_outline_error(script, clusters.error(), shaped_text));
            if (shaped_rtl)
                split_for_extraction(*clusters);
            for (const fonts::FallbackCluster& cluster : *clusters)
                plan.width += cluster.advance * box.size;
            plan.runs.push_back(ShapedLineRun{std::move(*clusters)});
        }
    }
    std::ranges::stable_sort(keyed, {}, [](const auto& k) { return k.first; });
    for (const auto& k : keyed)
        plan.logical.push_back(k.second);
    return plan;
}

double measure_text(const AddedText& box, std::string_view line, bool right_to_left) {
    if (box.font) {
        // Shaped, so joined Arabic forms and ligatures are measured as they are drawn.
        if (auto row = fonts::shape_text_row(*box.font, line, right_to_left))
            return row->advance * box.size;
        return fonts::font_covers_text(*box.font, line, box.size).value_or(0);
    }
    if (auto plan = plan_line(box, line, right_to_left))
        return plan->width;
    return standard_width(box, line);
}

double widest_line_width(const AddedText& box) {
    const std::string_view text = box.text;
    double widest = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const double width = measure_text(box, line, paragraph_is_right_to_left(line));
        if (width > widest)
            widest = width;
        if (end == text.size())
            return widest;
        start = end + 1;
    }
}

bool paragraph_is_right_to_left(std::string_view paragraph) {
    const Utf16Text units = utf16_of(decode_code_points(paragraph));
    if (units.units.empty())
        return false;
    // The default level asks ICU for the first strong character outside isolates; a paragraph
    // separator ends the search, and ICU reports the first paragraph's level.
    const PlanBidi bidi = analyse_bidi(units, UBIDI_DEFAULT_LTR);
    return bidi && (ubidi_getParaLevel(bidi.get()) & 1) == 1;
}

}  // namespace folionix::edit

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

#include "base/ligatures.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/interpret_text.hpp"
#include "edit/text/text_walk.hpp"

namespace folionix::edit {

// A ligature reads as its letters, each its own caret step, so that Backspace takes one at a time.
std::optional<std::string> code_text(const fonts::PdfFont& font, std::uint32_t code) {
    auto text = font.code_text(code);
    if (text) {
        if (const std::string_view letters = base::ligature_letters(*text); !letters.empty())
            return std::string(letters);
    }
    return text;
}

double typical_gap(std::vector<double>& gaps, double limit) {
    if (gaps.size() < 3)
        return 0;
    const auto nth = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 3);
    // The IEEE total order keeps NaN from breaking the selection.
    std::nth_element(gaps.begin(), nth, gaps.end(), [](double a, double b) {
        return std::strong_order(a, b) == std::strong_ordering::less;
    });
    const double gap = *nth;
    return std::isfinite(gap) && gap > 0 && gap <= limit ? gap : 0;
}

bool is_rtl_letter(char32_t c) {
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
        return false;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool has_rtl_letter(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (is_rtl_letter(step.code_point))
            return true;
        pos += step.length;
    }
    return false;
}

namespace walk {
namespace {

constexpr double kHuge = std::numeric_limits<double>::max();

bool is_blank(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        if (!step.valid || !base::is_white_space(step.code_point))
            return false;
        pos += step.length;
    }
    return true;
}

bool is_space_code(const fonts::ShownCode& code) {
    return code.length == 1 && code.code == 32;
}

// The numbers and strings a showing operation draws, in order.
std::vector<const cos::Object*> shown_elements(const content::Operation& op) {
    std::vector<const cos::Object*> out;
    if (op.op == "TJ") {
        if (!op.operands.empty()) {
            if (const cos::Array* array = op.operands.front().as_array()) {
                for (const cos::Object& element : *array) {
                    if (element.as_number() || element.as_string())
                        out.push_back(&element);
                }
            }
        }
    } else if (!op.operands.empty()) {
        const cos::Object& last = op.operands.back();
        if (last.as_number() || last.as_string())
            out.push_back(&last);
    }
    return out;
}

// Whether every string the operation shows holds two or three glyphs: how Ghostscript shows
// the glyphs around word gaps it writes as character spacing.
bool short_strings(const fonts::PdfFont& font, const std::vector<const cos::Object*>& elements) {
    bool any = false;
    for (const cos::Object* element : elements) {
        if (const auto* string = element->as_string()) {
            const std::size_t codes = font.split_codes(string->bytes).size();
            if (codes < 2 || codes > 3)
                return false;
            any = true;
        }
    }
    return any;
}

// The typical adjustment between visible glyphs of a TJ, so that only wider gaps read as spaces.
double tj_typical_gap(const fonts::PdfFont& font, const TextState& state,
                      const std::vector<const cos::Object*>& elements) {
    std::vector<double> gaps;
    double sum = 0;
    bool after_glyph = false;
    for (const cos::Object* element : elements) {
        if (auto n = element->as_number()) {
            sum += (*n / -1000) * state.font_size * state.horizontal_scale;
            continue;
        }
        for (const fonts::ShownCode& code : font.split_codes(element->as_string()->bytes)) {
            if (is_space_code(code)) {
                after_glyph = false;
                sum = 0;
                continue;
            }
            const auto text = code_text(font, code.code);
            if (text && is_blank(*text)) {
                after_glyph = false;
            } else {
                if (after_glyph)
                    gaps.push_back(sum);
                after_glyph = true;
            }
            sum = 0;
        }
    }
    return typical_gap(gaps, std::abs(state.horizontal_scale) * state.font_size * 0.5);
}

// The advance of the font's space per unit of font size, 0 when the font has none: the code
// that shows U+0020, or else code 32, which simple fonts' encodings almost all give the space.
double space_width(const fonts::PdfFont& font) {
    if (auto code = font.encode_text(" "); code && !code->empty()) {
        const auto codes = font.split_codes(*code);
        if (codes.size() == 1) {
            const double w = font.glyph_width(codes.front().code);
            if (std::isfinite(w) && w > 0)
                return w;
        }
    }
    if (font.kind == fonts::FontKind::Simple && font.code_widths[32]) {
        const double w = font.glyph_width(32);
        if (std::isfinite(w) && w > 0)
            return w;
    }
    return 0;
}

// How much wider than the letter spacing a TJ offset must be to read as a word space: half the
// font's space, as justified text shrinks its spaces to about three quarters of it, between a
// tenth of the font size (a kern is smaller) and a fifth. A font with no space (a subset that
// never shows one) is read as if it had the narrowest common space, Times' quarter em: TeX
// shrinks a Times line's gaps to 0.18 em, which a fifth would glue together.
double word_gap_threshold(double space, double size) {
    constexpr double kNarrowestSpace = 0.25;
    if (space <= 0)
        space = kNarrowestSpace;
    return std::clamp(0.5 * space * size, 0.1 * size, 0.2 * size);
}

// The box of the four text-space corners carried through `m`, NaN coordinates passed over.
Box box_through(const geom::Matrix& m, double x0, double x1, double y0, double y1) {
    Box box{kHuge, kHuge, -kHuge, -kHuge};
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
        const geom::Point p = m.transform_point({x, y});
        if (!std::isnan(p.x)) {
            box[0] = std::min(box[0], p.x);
            box[2] = std::max(box[2], p.x);
        }
        if (!std::isnan(p.y)) {
            box[1] = std::min(box[1], p.y);
            box[3] = std::max(box[3], p.y);
        }
    }
    return box;
}

// What a showing operation draws, read from its strings and offsets in text space.
struct ShownPieces {
    std::string text;
    std::vector<std::array<double, 2>> stretches;
    bool all_mapped = true;
    std::uint64_t code_count = 0;
    bool shows_bytes = false;
    double tx = 0;
    // Text-space x where each character of `text` starts, and where the last shown one ends.
    std::vector<double> char_x;
    double text_end = 0;
};

// Walks the operation's strings and offsets: its text with the word spaces its offsets (or its
// character spacing) make, where each character starts, the stretches of ink and the advance.
ShownPieces shown_pieces(const fonts::PdfFont& font, const TextState& current,
                         const std::vector<const cos::Object*>& elements, double threshold,
                         double typical, bool spacing_word_gaps) {
    const double fs = current.font_size;
    const double th = current.horizontal_scale;
    ShownPieces out;
    std::string& text = out.text;
    std::vector<std::array<double, 2>>& stretches = out.stretches;
    bool extend = false;
    bool& all_mapped = out.all_mapped;
    std::uint64_t& code_count = out.code_count;
    bool& shows_bytes = out.shows_bytes;
    double& tx = out.tx;
    std::vector<double>& char_x = out.char_x;
    double& text_end = out.text_end;
    // Where the last glyph's advance ended when a TJ offset has moved the pen on since: a word
    // space drawn after such an offset starts there, so the gap belongs to the space and the
    // boundary after the word's last character stays at that character's end.
    // Where the last glyph ended, before the adjustments that follow it.
    bool glyph_begun = false;
    double glyph_end = 0;
    // Whether the text's last character is a space read from an offset.
    bool offset_space = false;
    const double char_gap = current.char_spacing * th;
    // The offsets met since the last glyph, which widen or take back its spacing.
    double offset_since_glyph = 0;
    const auto add_text = [&](std::string_view piece, double x0, double x1) {
        std::size_t count = 0;
        for (std::size_t pos = 0; pos < piece.size(); ++count)
            pos += std::max<std::size_t>(base::next_utf8(piece, pos).length, 1);
        // A ligature's characters share its advance.
        for (std::size_t i = 0; i < count; ++i)
            char_x.push_back(x0 + (x1 - x0) * static_cast<double>(i) / static_cast<double>(count));
        text += piece;
        text_end = x1;
    };

    for (const cos::Object* element : elements) {
        if (auto n = element->as_number()) {
            const double adj = (*n / -1000) * fs * th;
            offset_since_glyph += adj;
            if (!glyph_begun) {
                glyph_begun = true;
                glyph_end = tx;
            }
            const double diff = adj - typical;
            if (diff > threshold && (text.empty() || text.back() != ' ')) {
                add_text(" ", tx, tx + adj);
                offset_space = true;
            }
            if (diff > threshold || adj < -threshold)
                extend = false;
            tx += adj;
            continue;
        }
        const std::string& bytes = element->as_string()->bytes;
        shows_bytes = shows_bytes || !bytes.empty();
        for (const fonts::ShownCode& code : font.split_codes(bytes)) {
            if (code_count != std::numeric_limits<std::uint64_t>::max())
                ++code_count;
            const auto code_str = code_text(font, code.code);
            if (!code_str)
                all_mapped = false;
            const bool space = is_space_code(code);
            const double advance =
                (font.glyph_width(code.code) * fs + current.char_spacing +
                 (space ? current.word_spacing : 0)) * th;
            // Ghostscript also kerns inside a word with a space glyph whose word spacing takes
            // nearly all of its width back: `-2.31 Tw (ow a)Tj` is the "owa" of "towards".
            // Such a space moves the pen by no more than a kern and holds no word gap.
            if (space && !offset_space && advance < threshold) {
                offset_since_glyph += advance;
                tx += advance;
                continue;
            }
            // A space glyph after a widening offset is that word space itself.
            if (offset_space && code_str && is_blank(*code_str)) {
                text.pop_back();
                char_x.pop_back();
            }
            offset_space = false;
            const double gap = char_gap + offset_since_glyph;
            offset_since_glyph = 0;
            if (spacing_word_gaps && code_count >= 2 && gap > threshold && code_str &&
                !is_blank(*code_str) && !text.empty() && text.back() != ' ')
                add_text(" ", tx - gap, tx);
            if (code_str) {
                const double end = glyph_begun ? glyph_end : tx;
                const bool widened =
                    end < tx && !text.empty() && text.back() != ' ' && is_blank(*code_str);
                add_text(*code_str, widened ? end : tx, tx + advance);
            }
            glyph_begun = false;
            if (space || (code_str && is_blank(*code_str))) {
                extend = false;
            } else {
                const double w = font.glyph_width(code.code);
                double x1 = tx + w * fs * th;
                double lo = std::min(tx, x1);
                double hi = std::max(tx, x1);
                if (std::isnan(lo))
                    lo = tx;
                if (std::isnan(hi))
                    hi = tx;
                if (extend && !stretches.empty()) {
                    auto& last = stretches.back();
                    if (!std::isnan(lo))
                        last[0] = std::min(last[0], lo);
                    if (!std::isnan(hi))
                        last[1] = std::max(last[1], hi);
                } else {
                    stretches.push_back({lo, hi});
                }
                extend = true;
            }
            tx += advance;
        }
    }
    return out;
}

// The box of the shown text in the page's coordinates turned to run along its baseline.
Box line_extent_of(const geom::Matrix& m, double tx, double yd, double ya) {
    double dx = 1, dy = 0;
    const double length = std::hypot(m.a, m.b);
    if (std::isfinite(length) && length > 1e-9) {
        dx = m.a / length;
        dy = m.b / length;
    }
    Box extent{kHuge, kHuge, -kHuge, -kHuge};
    for (const auto& [x, y] : {std::pair{0.0, yd}, {tx, yd}, {0.0, ya}, {tx, ya}}) {
        const geom::Point p = m.transform_point({x, y});
        const double u = p.x * dx + p.y * dy;
        const double v = p.y * dx - p.x * dy;
        if (!std::isnan(u)) {
            extent[0] = std::min(extent[0], u);
            extent[2] = std::max(extent[2], u);
        }
        if (!std::isnan(v)) {
            extent[1] = std::min(extent[1], v);
            extent[3] = std::max(extent[3], v);
        }
    }
    return extent;
}

// The record of what the operation showed, placed on the page by `m` (its text matrix, from
// where it started, through the CTM).
ShownText shown_record(const TextWalk& walk, const fonts::PdfFont& font, const geom::Matrix& m,
                       const geom::Matrix& tm_start, ShownPieces pieces, double space,
                       bool spacing_word_gaps, std::size_t index) {
    const TextState& current = walk.state.current;
    const double fs = current.font_size;
    const double tx = pieces.tx;
    const double yd = font.descent * fs + current.rise;
    const double ya = font.ascent * fs + current.rise;
    ShownText record;
    for (const auto& [lo, hi] : pieces.stretches)
        record.glyph_boxes.push_back(box_through(m, lo, hi, yd, ya));
    record.bounds = box_through(m, 0, tx, yd, ya);
    record.line_extent = line_extent_of(m, tx, yd, ya);
    record.char_origins.reserve(pieces.char_x.size());
    for (const double x : pieces.char_x) {
        const geom::Point p = m.transform_point({x, current.rise});
        record.char_origins.push_back({p.x, p.y});
    }
    const geom::Point last = m.transform_point({pieces.text_end, current.rise});
    record.text_end = {last.x, last.y};
    const geom::Point origin = m.transform_point({0, current.rise});
    const geom::Point end =
        geom::Matrix::concat(walk.tm, current.ctm).transform_point({0, current.rise});
    record.origin = {origin.x, origin.y};
    record.end_point = {end.x, end.y};
    const double scaled = fs * std::hypot(m.c, m.d);
    record.page_font_size = scaled > 0 ? scaled : fs;

    const auto& marks = walk.state.open_marks;
    record.block_mark = marks.empty() ? std::nullopt : marks.back();
    record.state = current;
    record.spacing_is_word_gaps = spacing_word_gaps;
    record.word_gap_share = word_gap_threshold(space, 1);
    record.bt_state = walk.bt_state;
    record.text = std::move(pieces.text);
    record.font_resource = *current.font_resource;
    record.font_name = font.name;
    record.fallback_font = current.fallback_font;
    record.op_index = index;
    record.code_count = pieces.code_count;
    record.advance = tx;
    record.text_matrix = tm_start;
    record.line_matrix = walk.tlm;
    record.text_object = walk.bt_index;
    record.bt_count = walk.bt_count;
    record.bold = font.bold;
    // A Type 3 font shown in a mirrored matrix draws its glyphs turned over in their procedures
    // (dvips's bitmap fonts): its text stands upright against the matrix's y.
    record.turned_glyphs = font.kind == fonts::FontKind::Type3 && m.a * m.d - m.b * m.c < 0;
    record.italic = font.italic;
    record.font_flags = font.descriptor_flags;
    record.fixed_pitch = font.fixed_pitch;
    record.indic = font.indic;
    record.all_mapped = pieces.all_mapped;
    return record;
}

}  // namespace

void show_text(TextWalk& walk, const content::Operation& op, std::size_t index) {
    TextState& current = walk.state.current;
    if (op.op == "\"") {
        if (op.operands.size() >= 1) {
            if (auto tw = number_of(op.operands[0]))
                current.word_spacing = *tw;
        }
        if (op.operands.size() >= 2) {
            if (auto tc = number_of(op.operands[1]))
                current.char_spacing = *tc;
        }
    }
    if (op.op == "'" || op.op == "\"")
        next_line(walk);
    if (!current.font_resource || !current.font)
        return;
    const fonts::PdfFont& font = *current.font;
    const std::vector<const cos::Object*> elements = shown_elements(op);

    const double fs = current.font_size;
    const double th = current.horizontal_scale;
    // The space is looked up once a font: a composite font maps tens of thousands of codes.
    const auto [known, unknown] = walk.space_widths.try_emplace(&font, 0.0);
    if (unknown) known->second = space_width(font);
    const double threshold = word_gap_threshold(known->second, std::abs(fs * th));
    // Letter spacing is narrower than a word gap: a typical gap as wide as one means the line's
    // offsets are mostly word gaps, measured against nothing but themselves.
    double typical = op.op == "TJ" ? tj_typical_gap(font, current, elements) : 0;
    if (typical >= threshold)
        typical = 0;
    // Ghostscript writes a word gap it can't show as a space glyph as character spacing over the
    // glyphs beside it, in a string of their own: `4.72 Tc (,a)Tj`, and `3.265 Tc (ras)Tj` for
    // the one-letter word of "whenever a ship". Two such pairs can share a TJ whose offset
    // between them takes the spacing back: `2.541 Tc [(wu)254.106(pa)]TJ` is "w up a". Over a
    // longer string the same spacing is letter spacing, which holds no word gap.
    const double char_gap = current.char_spacing * th;
    const bool spacing_word_gaps = char_gap > threshold && short_strings(font, elements);
    ShownPieces pieces =
        shown_pieces(font, current, elements, threshold, typical, spacing_word_gaps);

    const double tx = pieces.tx;
    const geom::Matrix tm_start = walk.tm;
    const geom::Matrix m = geom::Matrix::concat(tm_start, current.ctm);
    walk.tm.e += tx * walk.tm.a;
    walk.tm.f += tx * walk.tm.b;
    if (!pieces.shows_bytes || walk.records.size() >= kMaxShownTexts)
        return;
    walk.records.push_back(shown_record(walk, font, m, tm_start, std::move(pieces), known->second,
                                        spacing_word_gaps, index));
}

}  // namespace walk
}  // namespace folionix::edit

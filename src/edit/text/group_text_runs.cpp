#include "edit/text/group_text_runs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/list_marker.hpp"
#include "edit/text/rtl_order.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/short_last_line.hpp"
#include "edit/text/wrap_lines.hpp"

namespace folionix::edit {
namespace {

constexpr double kDegrees = 57.29577951308232;

struct Vec {
    double x = 0;
    double y = 0;
};

Vec through_ctm(const geom::Matrix& ctm, double u, double v) {
    return {u * ctm.a + v * ctm.c, u * ctm.b + v * ctm.d};
}

Vec baseline(const TextRun& r) {
    return through_ctm(r.ctm, r.text_matrix.a, r.text_matrix.b);
}

double angle_of(const TextRun& r) {
    const Vec d = baseline(r);
    return std::atan2(d.y, d.x) * kDegrees;
}

double across(const TextRun& r) {
    const Vec d = baseline(r);
    const double length = std::hypot(d.x, d.y);
    double cos = 1, sin = 0;
    if (std::isfinite(length) && length > 1e-9) {
        cos = d.x / length;
        sin = d.y / length;
    }
    return -r.origin[0] * sin + r.origin[1] * cos;
}

double min_size(double a, double b) {
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::min(a, b);
}

double max_size(double a, double b) {
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

bool invisible(const TextRun& r) {
    return r.state.render_mode == 3;
}
double line_start(const TextRun& r) {
    return r.line_extent[0];
}
double line_end(const TextRun& r) {
    return r.line_extent[2];
}

bool begins_white(std::string_view text) {
    if (text.empty())
        return false;
    const base::Utf8Step step = base::next_utf8(text, 0);
    return step.valid && base::is_white_space(step.code_point);
}

bool ends_white(std::string_view text) {
    if (text.empty())
        return false;
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const base::Utf8Step step = base::next_utf8(text, start);
    return step.valid && start + step.length == text.size() &&
           base::is_white_space(step.code_point);
}

void unite(Box& box, const Box& other) {
    for (int i = 0; i < 2; ++i) {
        if (std::isnan(box[i]) || other[i] < box[i])
            box[i] = std::isnan(other[i]) ? box[i] : other[i];
        if (std::isnan(box[i + 2]) || other[i + 2] > box[i + 2])
            box[i + 2] = std::isnan(other[i + 2]) ? box[i + 2] : other[i + 2];
    }
}

// A run set smaller than the line's baseline run (a footnote mark, an exponent, a subscript).
bool smaller_run(const TextRun& run, const TextRun& base) {
    return run.font_size < 0.9 * base.font_size;
}

// Whether `c` goes on the line whose last run is `p` and whose baseline `base` set: on that
// baseline, or raised or lowered within the line when one of them is set smaller (a footnote
// mark may also open the line).
bool continues_line(const TextRun& p, const TextRun& c, const TextRun& base,
                    bool allow_mixed_styles) {
    const double lo = min_size(p.font_size, c.font_size);
    const double hi = max_size(p.font_size, c.font_size);
    double gap = line_start(c) - line_end(p);
    // A line of right-to-left text may be drawn from its right end, the runs of a word in
    // another script or font going on to the left of those before.
    if (const double back = line_start(p) - line_end(c);
        gap < -0.2 * lo && back >= -0.2 * lo && (rtl_majority(p.text) || rtl_majority(c.text)))
        gap = back;
    if (allow_mixed_styles) {
        if (invisible(p) != invisible(c))
            return false;
        if (invisible(p) && !(gap < 0.6 * hi))
            return false;
    } else if (!same_style(p, c)) {
        return false;
    }
    if (!same_orientation(p, c))
        return false;
    const double base_size = max_size(base.font_size, c.font_size);
    const double shift_allowed =
        smaller_run(c, base) || smaller_run(p, base) || smaller_run(base, c)
                                     ? 0.5 * base_size
                                     : 0.2 * min_size(base.font_size, c.font_size);
    const bool on_line = std::abs(across(base) - across(c)) < shift_allowed;
    if (!(on_line && gap >= -0.2 * lo && gap < 1.5 * hi))
        return false;
    if (p.stream_index == c.stream_index || gap > 0.01 * lo || !same_style(p, c))
        return true;
    // Touching runs of one style from different streams are one line only across white space.
    return ends_white(p.text) || begins_white(c.text);
}

struct Line {
    std::vector<std::size_t> runs;
    Box bounds{};
    double start = 0;
    double end = 0;
};

// Where a line's first letter starts: a line that opens with a space glyph and a move (MuPDF's
// indent) is indented where its letters are, not where the space stands. A listing's leading
// spaces are its layout, measured by the listing's own rules.
double first_letter_start(const TextRun& run) {
    if (run.fixed_pitch)
        return line_start(run);
    const Vec d = baseline(run);
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < run.text.size(); ++characters)
        pos += std::max<std::size_t>(1, base::next_utf8(run.text, pos).length);
    if (!(d.x > 0) || std::abs(d.y) > 1e-3 * d.x || run.char_origins.size() != characters)
        return line_start(run);
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < run.text.size(); ++index) {
        const base::Utf8Step step = base::next_utf8(run.text, pos);
        if (!step.valid)
            break;
        if (!base::is_white_space(step.code_point)) {
            if (index == 0)
                break;
            return std::max(line_start(run), run.char_origins[index][0]);
        }
        pos += step.length;
    }
    return line_start(run);
}

// Whether the text holds a letter or digit of a left-to-right script.
bool has_left_to_right_letters(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        const char32_t c = step.code_point;
        if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
            (c >= 0x00C0 && c < 0x0590 && c != 0x00D7 && c != 0x00F7))
            return true;
        at += std::max<std::size_t>(step.length, 1);
    }
    return false;
}

// The line's runs in reading order. A line of right-to-left text reads from its right end
// whichever way the page drew it; a stretch of left-to-right runs inside it (a Latin word in
// a font of its own) reads from the stretch's left end.
void put_in_reading_order(const std::vector<TextRun>& runs, std::vector<std::size_t>& line) {
    if (line.size() < 2)
        return;
    std::string text;
    for (const std::size_t i : line) text += runs[i].text;
    if (!rtl_majority(text))
        return;
    std::ranges::stable_sort(line, std::greater<>{},
                             [&](std::size_t i) { return line_end(runs[i]); });
    const auto left_to_right = [&](std::size_t i) {
        return !rtl_majority(runs[i].text) && has_left_to_right_letters(runs[i].text);
    };
    for (auto from = line.begin(); from != line.end();) {
        if (!left_to_right(*from)) {
            ++from;
            continue;
        }
        auto to = from;
        while (to != line.end() && left_to_right(*to)) ++to;
        std::reverse(from, to);
        from = to;
    }
}

Line finish_line(const std::vector<TextRun>& runs, std::vector<std::size_t> members) {
    Line line;
    line.bounds = runs[members.front()].bounds;
    line.start = first_letter_start(runs[members.front()]);
    line.end = line_end(runs[members.front()]);
    for (const std::size_t i : members) {
        unite(line.bounds, runs[i].bounds);
        if (i != members.front())
            line.start = std::min(line.start, line_start(runs[i]));
        line.end = std::max(line.end, line_end(runs[i]));
    }
    line.runs = std::move(members);
    return line;
}

// What a line is judged by when it joins a paragraph: the run carrying most of its text (a
// superscript or an emphasised word does not make the line another style).
struct LineLook {
    double size = 0;
    bool bold = false;
    double across = 0;
};

LineLook line_look(const std::vector<TextRun>& runs, const Line& line) {
    const TextRun* main = &runs[line.runs.front()];
    for (const std::size_t i : line.runs) {
        if (runs[i].text.size() > main->text.size())
            main = &runs[i];
    }
    return {main->font_size, main->bold, across(*main)};
}

// The left edge of the first character after a list marker and its white space, where the
// run's glyph boxes stand one for each character.
std::optional<double> item_text_start(const TextRun& run) {
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < run.text.size(); ++characters)
        pos += base::next_utf8(run.text, pos).length;
    if (run.glyph_boxes.size() != characters)
        return std::nullopt;
    std::size_t index = 0;
    bool marker_done = false;
    for (std::size_t pos = 0; pos < run.text.size(); ++index) {
        const base::Utf8Step step = base::next_utf8(run.text, pos);
        if (!step.valid)
            return std::nullopt;
        const bool white = base::is_white_space(step.code_point);
        if (white)
            marker_done = true;
        else if (marker_done)
            return index < run.glyph_boxes.size() ? std::optional{run.glyph_boxes[index][0]}
                                                  : std::nullopt;
        pos += step.length;
    }
    return std::nullopt;
}

enum class BlockAlign : std::uint8_t { Unknown, Left, Centre, Right };

// A paragraph still taking lines: its last line and what its lines so far have in common.
struct OpenBlock {
    std::size_t block = 0;
    Line last;
    LineLook look;
    // Where a list item's text starts after its marker: its wrapped lines hang there.
    std::optional<double> item_text_start;
    std::optional<double> pitch;
    BlockAlign align = BlockAlign::Unknown;
    std::optional<Line> first;  // the first line while the block has two
    // Its lines stand at pitches that differ: set apart where tall letters would have met.
    bool pushed_apart = false;
};

// The runs that may be a drop cap: one visible letter each.
std::vector<std::size_t> single_letters(const std::vector<TextRun>& runs) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string& text = runs[i].text;
        if (!text.empty() && !invisible(runs[i]) &&
            std::max<std::size_t>(1, base::next_utf8(text, 0).length) == text.size())
            out.push_back(i);
    }
    return out;
}

// Whether `line` is the first below a drop cap (one of `caps`) that the block's last line stands
// beside: a letter set at least twice the lines' size fills the room before the last line's
// start, and `line` starts where the cap does, under it.
bool below_drop_cap(const std::vector<TextRun>& runs, std::span<const std::size_t> caps,
                    const Line& last, const Line& line, double size) {
    const double tol = std::max(1.0, 0.3 * size);
    if (!(last.start - line.start > tol) || last.start - line.start > 6 * size)
        return false;
    return std::ranges::any_of(caps, [&](std::size_t i) {
        const TextRun& cap = runs[i];
        return cap.font_size >= 2 * size && std::abs(cap.bounds[0] - line.start) < tol &&
               cap.bounds[2] <= last.start + tol && cap.bounds[1] < last.bounds[3] &&
               cap.bounds[3] > last.bounds[1] &&
               across(runs[line.runs.front()]) < across(cap) - 0.5 * size;
    });
}

// How a new line continues the block's edges, or nullopt when it leaves them: the left edge
// (after a first-line or list indent, or lines beside a drop cap), the centre or the right edge,
// whichever the block keeps. A line of right-to-left text ends a justified paragraph flush with
// the right edge, its short end at the left: `rtl` says the line is such text.
std::optional<BlockAlign> continued_edges(const OpenBlock& open, const std::vector<TextRun>& runs,
                                          std::span<const std::size_t> caps, const Line& line,
                                          double size, bool rtl) {
    const double tol = std::max(1.0, 0.3 * size);
    const Line& last = open.last;
    const bool left = std::abs(last.start - line.start) < tol;
    const bool centre = std::abs((last.start + last.end - line.start - line.end) / 2) < tol;
    const bool right = std::abs(last.end - line.end) < tol;
    switch (open.align) {
        case BlockAlign::Left:
            return left || below_drop_cap(runs, caps, last, line, size) ||
                           (rtl && right && line.start > last.start)
                       ? std::optional{BlockAlign::Left}
                       : std::nullopt;
        case BlockAlign::Centre:
            return centre ? std::optional{BlockAlign::Centre} : std::nullopt;
        case BlockAlign::Right:
            return right ? std::optional{BlockAlign::Right} : std::nullopt;
        case BlockAlign::Unknown:
            break;
    }
    if (left)
        return BlockAlign::Left;
    // The first line may be indented, or hang out before a list item's wrapped lines.
    const double indent = last.start - line.start;
    if (indent > 0 && indent <= 6 * size)
        return BlockAlign::Left;
    if (indent < 0 && open.item_text_start &&
        std::abs(*open.item_text_start - line.start) < tol)
        return BlockAlign::Left;
    if (centre)
        return BlockAlign::Centre;
    if (right)
        return BlockAlign::Right;
    return std::nullopt;
}

// Whether a line continues a paragraph: same size and weight, same edges, and the next baseline
// at the paragraph's own line pitch (a heading, a caption, a list item, the next paragraph or
// another column's line all break one of these).
// The line pitches of a page, each with its lines' size: from one line to the next in content
// order.
struct Pitch {
    double pitch = 0;
    double size = 0;
};

std::vector<Pitch> page_pitches(const std::vector<TextRun>& runs, const std::vector<Line>& lines) {
    // Enough lines to know a page's spacing; a huge page is not searched pair by pair.
    constexpr std::size_t kLines = 1000;
    std::vector<Pitch> out;
    for (std::size_t i = 1; i < lines.size() && i < kLines; ++i) {
        const LineLook a = line_look(runs, lines[i - 1]);
        const LineLook b = line_look(runs, lines[i]);
        if (std::abs(a.size - b.size) <= 0.05 * std::max(a.size, b.size))
            out.push_back({a.across - b.across, b.size});
    }
    return out;
}

// Whether a pitch wider than twice the size is the page's own line spacing (a double-spaced
// typescript) rather than the blank line between two paragraphs: the most common pitch of
// lines of that size, found at least three times.
bool page_spacing(std::span<const Pitch> pitches, double pitch, double size) {
    const auto count = [&](double p) {
        std::size_t n = 0;
        for (const Pitch& q : pitches) {
            if (std::abs(q.size - size) <= 0.05 * size &&
                std::abs(q.pitch - p) <= std::max(0.5, 0.15 * size))
                ++n;
        }
        return n;
    };
    const std::size_t own = count(pitch);
    if (own < 3)
        return false;
    for (const Pitch& q : pitches) {
        if (std::abs(q.size - size) <= 0.05 * size && count(q.pitch) > own)
            return false;
    }
    return true;
}

std::optional<BlockAlign> joins_block(const OpenBlock& open, const std::vector<TextRun>& runs,
                                      const Line& line, bool allow_mixed_styles,
                                      std::span<const Pitch> pitches,
                                      std::span<const std::size_t> caps) {
    const TextRun& p = runs[open.last.runs.front()];
    const TextRun& c = runs[line.runs.front()];
    const double hi = max_size(p.font_size, c.font_size);
    const double lo = min_size(p.font_size, c.font_size);
    if (allow_mixed_styles ? (invisible(p) || invisible(c)) : !same_style(p, c))
        return std::nullopt;
    if (!same_orientation(p, c))
        return std::nullopt;
    if (!(lo >= 0.4 * hi))
        return std::nullopt;
    const LineLook look = line_look(runs, line);
    const double size = max_size(open.look.size, look.size);
    if (!(std::abs(open.look.size - look.size) <= 0.05 * size) || open.look.bold != look.bold)
        return std::nullopt;
    const double pitch = open.look.across - look.across;
    if (open.pitch) {
        // TeX sets a line further below the one above than its baseline skip where their tall
        // letters would come too near (Amiri's Arabic): a paragraph so pushed apart takes a line
        // at the nearer, plain pitch (its short last line most often, where no tall letter met).
        const bool plain_after_pushed = open.pushed_apart && pitch < *open.pitch && pitch >= size;
        if (!(std::abs(pitch - *open.pitch) <= std::max(0.5, 0.15 * size)) && !plain_after_pushed)
            return std::nullopt;
    } else if (!(0.8 * lo < pitch && pitch < 2.1 * size) &&
               !(pitch < 3.2 * size && page_spacing(pitches, pitch, size))) {
        return std::nullopt;  // double spacing still joins, wider spacing when the page's own
    }
    std::string text;
    for (const std::size_t r : line.runs) text += runs[r].text;
    return continued_edges(open, runs, caps, line, size, rtl_majority(text));
}

TextBlock start_block(const TextRun& c, const Line& line) {
    TextBlock block;
    block.font_name = c.font_name;
    block.font_flags = c.font_flags;
    block.font_size = c.font_size;
    block.fill_colour = c.fill_colour;
    block.angle = angle_of(c);
    block.bold = c.bold;
    block.italic = c.italic;
    block.bounds = line.bounds;
    block.invisible = true;
    return block;
}

void append_line(TextBlock& block, const std::vector<TextRun>& runs, const Line& line,
                 LineJoiner& joiner) {
    if (!block.lines.empty())
        block.layout_text.push_back('\n');
    std::string line_text;
    std::optional<std::size_t> previous;
    for (const std::size_t index : line.runs) {
        const TextRun& r = runs[index];
        const TextRun& before = runs[previous.value_or(index)];
        const double apart =
            std::max(line_start(r) - line_end(before), line_start(before) - line_end(r));
        if (previous && !ends_white(line_text) && !begins_white(r.text) &&
            apart > 0.12 * r.font_size) {
            line_text.push_back(' ');
            block.layout_text.push_back(' ');
        }
        const std::size_t start = block.layout_text.size();
        block.layout_text += r.text;
        block.run_spans.push_back(RunSpan{start, block.layout_text.size(), index});
        line_text += r.text;
        if (!invisible(r))
            block.invisible = false;
        block.runs.push_back(index);
        previous = index;
    }
    const std::string_view trimmed = trim_keeping_ideographic(line_text);
    if (!block.text.empty()) {
        // A hyphen or soft hyphen that broke a word at the line's end goes (a compound word's
        // own hyphen stays), and so does the space between lines of CJK text, which has none
        // between its words.
        switch (joiner.join(block.text, trimmed)) {
        case LineJoin::Hyphenated:
            block.text.resize(block.text.size() - joining_hyphen_length(block.text));
            break;
        case LineJoin::Space: block.text.push_back(' '); break;
        case LineJoin::Direct:
        case LineJoin::Compound: break;
        }
    }
    block.text += trimmed;
    unite(block.bounds, line.bounds);
    block.lines.push_back(line.runs);
}

// The block as the paragraphs its producer meant: split after each line it ended on purpose.
void split_at_line_breaks(const std::vector<TextRun>& runs, TextBlock&& block,
                          std::vector<TextBlock>& out) {
    const std::size_t count = block.lines.size();
    std::vector<double> starts;
    double edge = -1e300;
    for (const std::vector<std::size_t>& members : block.lines) {
        starts.push_back(first_letter_start(runs[members.front()]));
        for (const std::size_t i : members) edge = std::max(edge, ink_end(runs[i]));
    }
    std::vector<std::size_t> firsts{0};  // each paragraph's first line
    for (std::size_t at = 0; at + 1 < count; ++at) {
        if (broken_on_purpose(runs, block.lines, starts, edge, at))
            firsts.push_back(at + 1);
    }
    if (firsts.size() == 1) {
        out.push_back(std::move(block));
        return;
    }
    firsts.push_back(count);
    for (std::size_t k = 0; k + 1 < firsts.size(); ++k) {
        const Line first = finish_line(runs, block.lines[firsts[k]]);
        TextBlock piece = start_block(runs[first.runs.front()], first);
        LineJoiner joiner;
        for (std::size_t at = firsts[k]; at < firsts[k + 1]; ++at)
            append_line(piece, runs, finish_line(runs, block.lines[at]), joiner);
        out.push_back(std::move(piece));
    }
}

}  // namespace

bool joins_cjk(std::string_view before, std::string_view next) {
    if (!next.empty() && is_cjk_text(base::next_utf8(next, 0).code_point))
        return true;
    std::size_t last = before.size();
    while (last > 0 && (static_cast<unsigned char>(before[last - 1]) & 0xC0) == 0x80)
        --last;
    return last > 0 && is_cjk_text(base::next_utf8(before, last - 1).code_point);
}

bool is_break_hyphen(char32_t code) {
    return code == U'-' || code == U'\u00AD' || code == U'\u2010';
}

std::size_t joining_hyphen_length(std::string_view line) {
    constexpr std::string_view kBreakHyphens[] = {"-", "\u00AD", "\u2010"};
    for (const std::string_view hyphen : kBreakHyphens) {
        if (line.ends_with(hyphen))
            return hyphen.size();
    }
    return 0;
}

bool same_style(const TextRun& a, const TextRun& b) {
    // Two resources of one BaseFont (a producer's /F1 and /F5, both Times-Roman) are one font;
    // the editor's own fallback fonts name no BaseFont and match by their face.
    const bool same_font =
        a.font_resource == b.font_resource ||
        (a.base_font && b.base_font && *a.base_font == *b.base_font) ||
        (a.fallback_font && b.fallback_font && *a.fallback_font == *b.fallback_font);
    return same_font && a.font_name == b.font_name && a.bold == b.bold && a.italic == b.italic &&
           a.fill_colour[0] == b.fill_colour[0] && a.fill_colour[1] == b.fill_colour[1] &&
           a.fill_colour[2] == b.fill_colour[2] && std::abs(angle_of(a) - angle_of(b)) < 0.01 &&
           std::abs(a.font_size - b.font_size) < 0.01;
}

bool same_orientation(const TextRun& a, const TextRun& b) {
    if (a.block_mark != b.block_mark)
        return false;
    const auto same_axis = [&](double au, double av, double bu, double bv) {
        const Vec x = through_ctm(a.ctm, au, av);
        const Vec y = through_ctm(b.ctm, bu, bv);
        const double lx = std::hypot(x.x, x.y);
        const double ly = std::hypot(y.x, y.y);
        if (!(lx > 0) || !(ly > 0))
            return false;
        return std::abs(x.x / lx - y.x / ly) < 0.001 && std::abs(x.y / lx - y.y / ly) < 0.001;
    };
    // The text's up: the matrix's y, against it for a font whose glyphs are turned over.
    const double ua = a.turned_glyphs ? -1 : 1, ub = b.turned_glyphs ? -1 : 1;
    return same_axis(a.text_matrix.a, a.text_matrix.b, b.text_matrix.a, b.text_matrix.b) &&
           same_axis(ua * a.text_matrix.c, ua * a.text_matrix.d, ub * b.text_matrix.c,
                     ub * b.text_matrix.d);
}

std::vector<TextBlock> group_text_runs(const std::vector<TextRun>& runs, bool allow_mixed_styles) {
    std::vector<std::vector<std::size_t>> members;
    std::size_t base = 0;  // the run whose baseline the current line keeps
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!members.empty() &&
            continues_line(runs[members.back().back()], runs[i], runs[base], allow_mixed_styles)) {
            members.back().push_back(i);
            // A run of the line's full size sets the baseline from there on; a raised or
            // lowered smaller one never does.
            if (!smaller_run(runs[i], runs[base]))
                base = i;
        } else {
            members.push_back({i});
            base = i;
        }
    }
    // A line may continue a paragraph other than the last one formed: content order can
    // interleave columns, a sidebar and the body, and each keeps its own paragraphs.
    constexpr std::size_t kOpenBlocks = 6;
    std::vector<Line> lines;
    lines.reserve(members.size());
    for (std::vector<std::size_t>& m : members) {
        put_in_reading_order(runs, m);
        lines.push_back(finish_line(runs, std::move(m)));
    }
    const std::vector<Pitch> pitches = page_pitches(runs, lines);
    const std::vector<std::size_t> caps = single_letters(runs);
    std::vector<TextBlock> blocks;
    std::vector<LineJoiner> joiners;  // each block's
    std::vector<OpenBlock> open;
    for (Line& line : lines) {
        const LineLook look = line_look(runs, line);
        std::optional<std::size_t> target;
        std::optional<BlockAlign> align;
        // A list item's first line starts its own paragraph, even at the body's edge and pitch.
        std::string text;
        for (const std::size_t i : line.runs)
            text += runs[i].text;
        const bool list_item = opens_list_item(text);
        for (std::size_t k = open.size(); k-- > 0 && !target && !list_item;) {
            if ((align = joins_block(open[k], runs, line, allow_mixed_styles, pitches, caps)) &&
                !stopped_short(runs, blocks[open[k].block].lines, line.runs))
                target = k;
        }
        // Two lines whose pitch the third line keeps closer: the first stood apart from the
        // others (a heading of the body's size, set a little above its paragraph), and the
        // paragraph starts at the second.
        if (!target && !list_item && !open.empty() && open.back().first &&
            open.back().block + 1 == blocks.size()) {
            OpenBlock rest{open.back().block, open.back().last, open.back().look, std::nullopt,
                           std::nullopt, BlockAlign::Unknown, std::nullopt, false};
            const double size = max_size(rest.look.size, look.size);
            const double pitch = rest.look.across - look.across;
            if (pitch < *open.back().pitch - std::max(0.5, 0.15 * size) &&
                (align = joins_block(rest, runs, line, allow_mixed_styles, pitches, caps))) {
                const Line heading = *open.back().first;
                blocks.back() = start_block(runs[heading.runs.front()], heading);
                joiners.back() = LineJoiner();
                append_line(blocks.back(), runs, heading, joiners.back());
                blocks.push_back(start_block(runs[rest.last.runs.front()], rest.last));
                joiners.emplace_back();
                append_line(blocks.back(), runs, rest.last, joiners.back());
                rest.block = blocks.size() - 1;
                open.back() = rest;
                target = open.size() - 1;
            }
        }
        if (!target) {
            if (open.size() == kOpenBlocks)
                open.erase(open.begin());
            blocks.push_back(start_block(runs[line.runs.front()], line));
            joiners.emplace_back();
            open.push_back(OpenBlock{blocks.size() - 1, line, look,
                                     list_item ? item_text_start(runs[line.runs.front()])
                                               : std::nullopt,
                                     {}, BlockAlign::Unknown, std::nullopt, false});
            target = open.size() - 1;
        } else {
            OpenBlock& o = open[*target];
            o.first = blocks[o.block].lines.size() == 1 ? std::optional{o.last} : std::nullopt;
            const double pitch = o.look.across - look.across;
            o.pushed_apart = o.pushed_apart || (o.pitch && std::abs(pitch - *o.pitch) > 0.5);
            o.pitch = pitch;
            o.align = *align;
            o.look = look;
        }
        OpenBlock& o = open[*target];
        append_line(blocks[o.block], runs, line, joiners[o.block]);
        o.last = std::move(line);
    }
    std::vector<TextBlock> out;
    out.reserve(blocks.size());
    for (TextBlock& block : blocks)
        split_at_line_breaks(runs, std::move(block), out);
    return out;
}

}  // namespace folionix::edit

// Reading the old lines of a paragraph to retype: each line one run and its text as the paragraph
// joins it, which lines share one setting, the lines' font and the letter fit the producer gave
// them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "base/variation_selectors.hpp"
#include "base/white_space.hpp"
#include "edit/page_object.hpp"
#include "edit/text/code_line_rewrite.hpp"
#include "edit/text/content_rewrite.hpp"
#include "edit/text/drawn_object_boxes.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/kept_glyphs.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/named_resources.hpp"
#include "edit/text/page_content.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/retype_context.hpp"
#include "edit/text/retype_flow.hpp"
#include "edit/text/retype_steps.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/substitute_face.hpp"
#include "edit/text/text_state_restatement.hpp"
#include "edit/text/turned_line.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "content/parse.hpp"
#include "fonts/fallback_face.hpp"
#include "fonts/name_table.hpp"
#include "fonts/subset_text.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit::retyping {

namespace {

bool is_white(char32_t c) {
    return base::is_white_space(c);
}

std::string_view trimmed_line(std::string_view text) {
    while (!text.empty()) {
        const base::Utf8Step step = base::next_utf8(text, 0);
        if (!step.valid || !is_white(step.code_point) || step.code_point == 0x3000)
            break;
        text.remove_prefix(step.length);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> layout_lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find('\n', from);
        out.push_back(text.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos)
            return out;
        from = end + 1;
    }
}

}  // namespace

std::vector<std::string> line_words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < line.size()) {
        const std::size_t end = std::min(line.find(' ', from), line.size());
        if (end > from)
            out.emplace_back(line.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

bool op_shows_text(std::string_view op) {
    return op == "Tj" || op == "TJ" || op == "'" || op == "\"";
}

bool op_positions_text(std::string_view op) {
    return op == "Td" || op == "TD" || op == "Tm" || op == "T*" || op == "BT" || op == "ET";
}

bool turned_run(const TextRun& run) {
    const geom::Matrix& m = run.ctm;
    const double x = run.text_matrix.a * m.a + run.text_matrix.b * m.c;
    const double y = run.text_matrix.a * m.b + run.text_matrix.b * m.d;
    const double length = std::hypot(x, y);
    return !(length > 1e-9) || std::abs(x / length - 1) >= 0.001 || std::abs(y / length) >= 0.001;
}

// The old lines, each one run, and the paragraph's text rebuilt from them as grouping joins it.
std::optional<std::vector<OldRetypeLine>> old_retype_lines(const TextBlock& block,
                                              const std::vector<TextRun>& runs) {
    const std::vector<std::string_view> layout = layout_lines(block.layout_text);
    if (layout.size() != block.lines.size() || layout.empty())
        return std::nullopt;
    std::vector<OldRetypeLine> lines;
    std::string joined;
    LineJoiner joiner;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (block.lines[i].empty() || std::ranges::any_of(block.lines[i], [&](std::size_t r) {
                return r >= runs.size();
            }))
            return std::nullopt;
        OldRetypeLine line;
        line.run = &runs[block.lines[i].front()];
        line.last = &runs[block.lines[i].back()];
        // A right-to-left line reads from its right end: the run it starts at on the page is
        // the one furthest left, whichever it reads first.
        for (const std::size_t r : block.lines[i]) {
            if (runs[r].line_extent[0] < line.run->line_extent[0])
                line.run = &runs[r];
            if (runs[r].line_extent[2] > line.last->line_extent[2])
                line.last = &runs[r];
        }
        line.single = block.lines[i].size() == 1;
        line.text = trimmed_line(layout[i]);
        if (line.text.empty())
            return std::nullopt;
        line.leading = layout[i].substr(0, static_cast<std::size_t>(line.text.data() - layout[i].data()));
        if (line.leading.find_first_not_of(' ') != std::string_view::npos)
            return std::nullopt;
        if (!joined.empty()) {
            // A compound word's own hyphen stays in the text, and in its line's part of it.
            const LineJoin join = joiner.join(joined, line.text);
            if (join == LineJoin::Hyphenated) {
                const std::size_t hyphen = joining_hyphen_length(joined);
                joined.resize(joined.size() - hyphen);
                lines.back().length -= hyphen;
            } else if (join != LineJoin::Compound) {
                joined.push_back(' ');
            }
            lines.back().glued_to_next = join == LineJoin::Hyphenated || join == LineJoin::Compound;
            lines.back().keeps_hyphen = join == LineJoin::Compound;
        }
        line.start = joined.size();
        line.length = line.text.size();
        joined += line.text;
        lines.push_back(line);
    }
    if (joined != block.text)
        return std::nullopt;
    return lines;
}

namespace {
// The text matrix through the CTM maps text space to the page alike for both runs (their
// matrices may split the scale differently).
bool same_axes(const TextRun& a, const TextRun& b) {
    const geom::Matrix ma = geom::Matrix::concat(a.text_matrix, a.ctm);
    const geom::Matrix mb = geom::Matrix::concat(b.text_matrix, b.ctm);
    const auto near = [](double x, double y) { return std::abs(x - y) <= 1e-6 * (1 + std::abs(x)); };
    return near(ma.a, mb.a) && near(ma.b, mb.b) && near(ma.c, mb.c) && near(ma.d, mb.d);
}

}  // namespace

// Each line is measured and shown in the letter spacing of its own first show, so lines may
// differ in it (Ghostscript starts a line with the kern of its first pair as Tc, or with a word
// gap written as Tc over a pair, which spaces no letters); a letter spacing as wide as a word gap
// would spread the whole line, so it must be no more than a kern.
bool same_setting(const TextRun& a, const TextRun& b) {
    const auto kern_spacing = [](const TextRun& r) {
        return std::abs(r.state.letter_spacing() * r.state.horizontal_scale) <=
               0.1 * std::abs(r.state.font_size * r.state.horizontal_scale);
    };
    return a.font_resource == b.font_resource && a.state.font_size == b.state.font_size &&
           (a.state.letter_spacing() == b.state.letter_spacing() ||
            (kern_spacing(a) && kern_spacing(b))) &&
           a.state.horizontal_scale == b.state.horizontal_scale && same_axes(a, b) &&
           a.state.render_mode == b.state.render_mode;
}

bool load_line_font(RetypeContext& c, const TextRun& run) {
    const cos::Dictionary resources =
        dictionary_or_empty(c.document, c.page.page.dict.get("Resources"));
    const cos::Dictionary fonts = dictionary_or_empty(c.document, resources.get("Font"));
    c.fonts = fonts;
    const cos::Object* value = fonts.get(run.font_resource);
    if (!value)
        return false;
    auto dict = dictionary_of(c.document, *value);
    if (!dict)
        return false;
    auto font = load_font_from_dictionary(c.document, *dict);
    if (!font)
        return false;
    c.font = std::move(*font);
    c.font_dict = std::move(*dict);
    c.space = space_advance(c.document, fonts, c.font);
    if (font_has_drawn_space(c.font)) {
        if (auto bytes = c.font.encode_text(" "))
            c.space_bytes = std::move(*bytes);
    }
    const geom::Matrix& m = run.ctm;
    c.x_scale = std::hypot(run.text_matrix.a * m.a + run.text_matrix.b * m.c,
                           run.text_matrix.a * m.b + run.text_matrix.b * m.d);
    return std::isfinite(c.x_scale) && c.x_scale > 1e-9;
}

// How much closer (negative) or further apart than their widths the producer set neighbouring
// letters of the paragraph's one-run lines, per glyph in text space: 0 unless nearly every pair
// is set so (kerns touch only some pairs, and a converter that places each glyph by its own
// metrics narrows all of them).
// Letters set apart from their widths by less than this share of the size stand as the font sets
// them.
constexpr double kLeastLetterFit = 0.01;

double producer_letter_fit(const RetypeContext& c, const TextRun& reference) {
    std::vector<double> fits;
    for (const OldRetypeLine& line : c.lines) {
        const TextRun& run = *line.run;
        if (!line.single || run.font_resource != reference.font_resource ||
            run.char_origins.empty())
            continue;
        const TextRunState& s = run.state;
        const double unit = s.horizontal_scale * c.x_scale;
        std::vector<std::string> chars;
        for (std::size_t pos = 0; pos < run.text.size();) {
            const std::size_t length = std::max<std::size_t>(base::next_utf8(run.text, pos).length, 1);
            chars.push_back(run.text.substr(pos, length));
            pos += length;
        }
        if (chars.size() != run.char_origins.size())
            continue;
        for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
            if (chars[i] == " " || chars[i + 1] == " ")
                continue;
            const auto bytes = c.font.encode_text(chars[i]);
            const auto codes = bytes ? c.font.split_codes(*bytes) : std::vector<fonts::ShownCode>{};
            if (codes.size() != 1 || !(unit > 0))
                continue;
            const double advance = run.char_origins[i + 1][0] - run.char_origins[i][0];
            fits.push_back(advance / unit - c.font.glyph_width(codes.front().code) * s.font_size -
                           s.letter_spacing());
        }
    }
    if (fits.size() < 20)
        return 0;
    std::ranges::sort(fits);
    const double size = reference.state.font_size;
    // The tenth and ninetieth centiles on one side of zero, a hundredth of the size out at least:
    // a browser's letter spacing of a fiftieth of an em places its glyphs at about that, some a
    // rounding below it.
    const double low = fits[fits.size() / 10], high = fits[fits.size() * 9 / 10];
    if ((high < -kLeastLetterFit * size || low > kLeastLetterFit * size) && std::isfinite(low + high))
        return fits[fits.size() / 2];
    return 0;
}

}  // namespace folionix::edit::retyping

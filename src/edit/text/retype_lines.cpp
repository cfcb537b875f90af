#include "edit/text/retype_lines.hpp"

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

// The text matrix through the CTM maps text space to the page alike for both runs (their
// matrices may split the scale differently).
bool same_axes(const TextRun& a, const TextRun& b) {
    const geom::Matrix ma = geom::Matrix::concat(a.text_matrix, a.ctm);
    const geom::Matrix mb = geom::Matrix::concat(b.text_matrix, b.ctm);
    const auto near = [](double x, double y) { return std::abs(x - y) <= 1e-6 * (1 + std::abs(x)); };
    return near(ma.a, mb.a) && near(ma.b, mb.b) && near(ma.c, mb.c) && near(ma.d, mb.d);
}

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
    // The tenth and ninetieth centiles on one side of zero, a fiftieth of the size out at least.
    const double low = fits[fits.size() / 10], high = fits[fits.size() * 9 / 10];
    if ((high < -0.02 * size || low > 0.02 * size) && std::isfinite(low + high))
        return fits[fits.size() / 2];
    return 0;
}

}  // namespace

double natural_width(const RetypeContext& c, const TextRun& run, std::string_view text,
                     bool own_spacing) {
    const TextRunState& s = run.state;
    // Words of the fallback face are measured with its advances; their spaces stay the font's.
    std::string own(text);
    double fallback = 0;
    if (c.fallback) {
        own.clear();
        std::size_t from = 0;
        while (from <= text.size()) {
            const std::size_t space = std::min(text.find(' ', from), text.size());
            const std::string word(text.substr(from, space - from));
            if (auto found = c.fallback->words.find(word); found != c.fallback->words.end()) {
                for (const WordPiece& piece : found->second) {
                    if (piece.fallback)
                        fallback += c.fallback->pieces.at(piece.text).second * s.font_size;
                    else
                        own += piece.text;
                }
            } else {
                own += word;
            }
            if (space < text.size())
                own.push_back(' ');
            from = space + 1;
        }
    }
    return (text_advance(c.font, own, s.font_size, c.space, s.letter_spacing() + c.letter_fit,
                         own_spacing ? s.word_spacing : 0, &c.kept) +
            fallback) *
           s.horizontal_scale * c.x_scale;
}

double run_space_squeeze(const RetypeContext& c, const TextRun& run, const ProducerGaps& producer) {
    const TextRunState& s = run.state;
    const double space = (c.space * s.font_size + s.letter_spacing() + c.letter_fit) *
                         s.horizontal_scale * c.x_scale;
    return space_squeeze(space, producer);
}

double plain_space(const RetypeContext& c, const TextRun& run) {
    const TextRunState& s = run.state;
    return (c.space * s.font_size + s.letter_spacing()) * s.horizontal_scale * c.x_scale;
}

namespace {

double measured_width(const TextRun& run) {
    return run.line_extent[2] - run.line_extent[0];
}

}  // namespace

std::vector<double> word_gaps(const RetypeContext& c, const TextRun& run) {
    std::vector<double> out;
    const double space = plain_space(c, run);
    for (const auto& [at, gap] : placed_word_gaps(run)) {
        if (gap < 2 * space)
            out.push_back(gap);
    }
    return out;
}

namespace {

// The gaps of a one-run line the producer set wider than its others (see wide_gaps), each by
// the offset of its space in the line's trimmed text.
std::map<std::size_t, double> line_wide_gaps(const RetypeContext& c, const OldRetypeLine& line,
                                             std::optional<double> lone_base) {
    std::map<std::size_t, double> out;
    const TextRun& run = *line.run;
    if (!line.single ||
        std::string_view(run.text).substr(std::min(line.leading.size(), run.text.size()))
                .substr(0, line.text.size()) != line.text)
        return out;
    const double em = run.state.font_size * run.state.horizontal_scale * c.x_scale;
    for (const auto& [at, wider] : wide_gaps(placed_word_gaps(run), lone_base, em)) {
        if (at >= line.leading.size())
            out[at - line.leading.size()] = wider;
    }
    return out;
}

// The line's words, each with the wide gap after it that `wide` holds at its space's offset.
// `repeated_space`: what each space after a gap's first adds to it (a line of code keeps every
// space it holds, its columns lined up); 0 sets a run of spaces as one gap.
NewRetypeLine words_and_gaps(std::string_view text, const std::map<std::size_t, double>& wide,
                             double repeated_space = 0) {
    NewRetypeLine out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = std::min(text.find(' ', from), text.size());
        if (end > from) {
            const auto found = wide.find(end);
            double extra = found == wide.end() ? 0.0 : found->second;
            const std::size_t next = std::min(text.find_first_not_of(' ', end), text.size());
            if (next < text.size() && next > end + 1)
                extra += static_cast<double>(next - end - 1) * repeated_space;
            out.push_back(std::string(text.substr(from, end - from)), extra);
        }
        from = end + 1;
    }
    return out;
}

// How much wider than the font's own space the producer set the word spaces of a ragged line,
// per space, in page units. Zero when that can't be read. The narrowest word space is the
// interword glue: a wider one is a quad after a section's number or a sentence's end.
double ragged_space_extra(const RetypeContext& c, const TextRun& run) {
    const std::vector<double> gaps = word_gaps(c, run);
    if (gaps.empty())
        return 0;
    return std::ranges::min(gaps) - plain_space(c, run);
}

}  // namespace

double last_line_space_extra(const RetypeContext& c, const OldRetypeLine& last, double right,
                             double slack) {
    if (!last.single)
        return 0;
    if (!word_gaps(c, *last.run).empty())
        return ragged_space_extra(c, *last.run);
    const std::set<std::size_t> mine(c.block.runs.begin(), c.block.runs.end());
    const auto ends_its_line = [&](const TextRun& run) {
        return std::ranges::none_of(c.runs, [&](const TextRun& other) {
            return &other != &run && other.line_extent[0] > run.line_extent[0] &&
                   std::abs(other.origin[1] - run.origin[1]) < 0.5 * run.font_size;
        });
    };
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const TextRun& run = c.runs[i];
        if (mine.contains(i) || !same_setting(run, *last.run) || turned_run(run) ||
            std::abs(run.line_extent[0] - c.block.bounds[0]) > slack ||
            ink_end(run) > right - slack || !ends_its_line(run) || word_gaps(c, run).empty())
            continue;
        return ragged_space_extra(c, run);
    }
    return 0;
}

std::string line_text(std::string_view leading, const NewRetypeLine& line) {
    std::string out(leading);
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        if (i > 0)
            out.push_back(' ');
        out += line.words[i];
    }
    return out;
}

namespace {

// The operations that show the line, `extras[n]` page units added after its `n`th space: one
// TJ, with the fallback face selected around each of its words. On a line turned over for its
// font's turned glyphs, with where the show starts known, the fallback's letters get a text
// matrix of their own set upright at their place, and the line's matrix is put back after them.
std::optional<Ops> unfitted_line_show(const RetypeContext& c, const TextRun& run,
                                      std::string_view text, const std::vector<double>& extras,
                                      const std::optional<ShowStart>& start) {
    const TextRunState& s = run.state;
    const bool turned = run.turned_glyphs && start;
    const double letters = s.letter_spacing() + c.letter_fit;  // the Tc line_show sets
    double pen = 0;      // text space from the show's start, while turned
    bool set_upright = false;
    const double per_unit = s.font_size * s.horizontal_scale * c.x_scale / 1000;
    if (!(per_unit > 0) ||
        extras.size() != static_cast<std::size_t>(std::ranges::count(text, ' ')))
        return std::nullopt;
    // Plain spacing in a font with a space glyph is one string.
    if (c.space_bytes && !c.fallback &&
        std::ranges::all_of(extras, [&](double e) { return std::abs(e / per_unit) < 1e-3; })) {
        if (auto bytes = c.kept.encode_words(c.font, text, *c.space_bytes))
            return Ops{content::Operation::make("Tj", {cos::Object::string(*bytes)})};
    }
    Ops ops;
    cos::Array array;
    const auto flush = [&] {
        if (turned)
            pen += shown_advance(c.font, s, letters, array);
        if (!array.empty())
            ops.push_back(content::Operation::make("TJ", {cos::Object(std::move(array))}));
        array = cos::Array{};
    };
    std::size_t from = 0;
    for (std::size_t n = 0; from <= text.size(); ++n) {
        const std::size_t space = text.find(' ', from);
        const bool last = space == std::string_view::npos;
        const std::string_view word = text.substr(from, last ? text.size() - from : space - from);
        const auto fallback =
            c.fallback ? c.fallback->words.find(std::string(word)) : decltype(c.fallback->words.end()){};
        if (c.fallback && fallback != c.fallback->words.end()) {
            for (const WordPiece& piece : fallback->second) {
                if (!piece.fallback) {
                    auto bytes = c.font.encode_text(piece.text);
                    if (!bytes)
                        return std::nullopt;
                    array.push_back(cos::Object::string(*bytes));
                    continue;
                }
                flush();
                const auto& [shows, advance] = c.fallback->pieces.at(piece.text);
                if (turned)
                    ops.push_back(text_matrix_at(start->text, pen, true));
                // At the run's size exactly: the text after the line, in the same object,
                // goes on in the font and size set back here.
                ops.push_back(content::Operation::make(
                    "Tf", {cos::Object::name(c.fallback->resource), state_number(s.font_size)}));
                ops.insert(ops.end(), shows.begin(), shows.end());
                ops.push_back(content::Operation::make(
                    "Tf", {cos::Object::name(run.font_resource), state_number(s.font_size)}));
                if (turned) {
                    pen += (advance * s.font_size +
                            letters * static_cast<double>(std::ranges::count_if(
                                          piece.text, [](char ch) {
                                              return (static_cast<unsigned char>(ch) & 0xC0) !=
                                                     0x80;
                                          }))) *
                           s.horizontal_scale;
                    ops.push_back(text_matrix_at(start->text, pen, false));
                    set_upright = true;
                }
            }
        } else if (!word.empty()) {
            auto bytes = c.kept.encode_word(c.font, word);
            if (!bytes)
                return std::nullopt;
            array.push_back(cos::Object::string(*bytes));
        }
        if (last)
            break;
        const double stretch = -extras[n] / per_unit;
        if (c.space_bytes) {
            array.push_back(cos::Object::string(*c.space_bytes));
            if (stretch != 0)
                array.push_back(content_number(stretch));
        } else {
            // A font without a space glyph moves by a space's advance instead.
            array.push_back(content_number(-1000 * c.space + stretch -
                                           1000 * (s.letter_spacing() + c.letter_fit + s.word_spacing) /
                                               s.font_size));
        }
        from = space + 1;
    }
    flush();
    if (set_upright) {
        const Ops back = line_matrix_back(*start, pen, s);
        ops.insert(ops.end(), back.begin(), back.end());
    }
    return ops;
}

// The line's show, its letters fitted as the producer fitted them and spaced as its run spaces
// them: the character spacing changed around it and put back after it, for the operations that
// follow.
std::optional<Ops> line_show(const RetypeContext& c, const TextRun& run, std::string_view text,
                             const std::vector<double>& extras,
                             const std::optional<ShowStart>& start) {
    auto ops = unfitted_line_show(c, run, text, extras, start);
    const double in_force = run.state.char_spacing;
    const double letters = run.state.letter_spacing() + c.letter_fit;
    if (!ops || letters == in_force)
        return ops;
    ops->insert(ops->begin(), content::Operation::make("Tc", {content_number(letters)}));
    ops->push_back(content::Operation::make("Tc", {content_number(in_force)}));
    return ops;
}

// Where the show of `text` (as `line_show` writes it, from page x `start`) starts each character
// but its spaces: the width of the text before it, and the extras of the spaces passed.
std::vector<double> letter_starts(const RetypeContext& c, const TextRun& run, std::string_view text,
                                  const std::vector<double>& extras, double start) {
    std::vector<double> out;
    double added = 0;
    std::size_t spaces = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(base::next_utf8(text, at).length, 1);
        if (text[at] == ' ') {
            added += spaces < extras.size() ? extras[spaces] : 0;
            ++spaces;
            at += length;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const auto kept = c.kept.words.find(text.substr(at, end - at));
        if (kept == c.kept.words.end()) {
            out.push_back(start + natural_width(c, run, text.substr(0, at)) + added);
            at += length;
            continue;
        }
        // A word in glyphs of its own: each letter starts where its code does.
        const TextRunState& s = run.state;
        const double word_start = start + natural_width(c, run, text.substr(0, at)) + added;
        double advance = 0;  // text space
        for (const fonts::ShownCode& code : c.font.split_codes(kept->second)) {
            const std::string letters = c.font.code_text(code.code).value_or(" ");
            for (std::size_t n = 0; n < letters.size();
                 n += std::max<std::size_t>(base::next_utf8(letters, n).length, 1))
                out.push_back(word_start + advance * s.horizontal_scale * c.x_scale);
            advance +=
                c.font.glyph_width(code.code) * s.font_size + s.letter_spacing() + c.letter_fit;
        }
        at = end;
    }
    return out;
}

// Where the page starts each character of a line it keeps, but its spaces; none when the run
// holds other characters than `text`.
std::vector<double> kept_letter_starts(const TextRun& run, std::string_view text) {
    std::vector<double> out;
    std::size_t n = 0;
    for (std::size_t at = 0; at < run.text.size(); ++n) {
        const base::Utf8Step step = base::next_utf8(run.text, at);
        if (!base::is_white_space(step.code_point)) {
            if (n >= run.char_origins.size())
                return {};
            out.push_back(run.char_origins[n][0]);
        }
        at += std::max<std::size_t>(step.length, 1);
    }
    const auto letters = std::ranges::count_if(text, [&](char ch) {
        return ch != ' ' && ch != '\t' && (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    });
    if (static_cast<std::size_t>(letters) != out.size())
        return {};
    return out;
}

// The run's show operations; marks of marked content among its operations stay.
std::vector<std::size_t> show_operations(const RetypeContext& c, const TextRun& run) {
    std::vector<std::size_t> out;
    for (const std::size_t op : run.operations) {
        if (op < c.page.operations.size() && op_shows_text(c.page.operations[op].op))
            out.push_back(op);
    }
    std::ranges::sort(out);
    return out;
}

// What may stand between two pieces of one run: the end of one text object and the start of the
// next, with its place, the run's own font and the state saved and set again around it. Anything
// else there (another font, whose spaces may have joined the run, marked content, a clip, a
// drawing) belongs to the page between the pieces.
bool between_pieces(const content::Operation& op, const TextRun& run) {
    static constexpr std::string_view kKept[] = {
        "BT", "ET", "Td", "TD", "Tm", "T*", "Tc", "Tw", "Tz", "TL", "Ts", "Tr", "q", "Q",
        "g",  "rg", "k",  "G",  "RG", "K",  "cs", "CS", "sc", "scn", "SC", "SCN"};
    if (op.op == "Tf") {
        const auto name = op.operands.empty() ? std::nullopt : op.operands.front().as_name();
        return name && *name == run.font_resource;
    }
    return std::ranges::find(kKept, op.op) != std::end(kKept);
}

// The run is one stretch of show operations, no other text shown among them, whose end no later
// show continues from. Its pieces may sit in text objects of their own, as office exports write
// each stretch between two break points: the new line is shown from the first piece, whose
// place and state are the line's, and the later pieces are left without text.
bool rewritable(const RetypeContext& c, const TextRun& run) {
    if (run.operations.empty())
        return false;
    const auto [low, high] = std::ranges::minmax(run.operations);
    const std::set<std::size_t> own(run.operations.begin(), run.operations.end());
    const auto& ops = c.page.operations;
    if (high >= ops.size())
        return false;
    // Moves between the run's pieces stay: only the shows change, so the line matrix goes on
    // exactly as before.
    // Only the first show may move to the next line itself (' and "): the move is kept before
    // the new show.
    const auto crosses_objects = [&] {
        for (std::size_t i = low; i <= high; ++i) {
            if (!own.contains(i) && (ops[i].op == "BT" || ops[i].op == "ET" || ops[i].op == "Tf"))
                return true;
        }
        return false;
    };
    // A run that marks a stretch of its own (an ActualText over a ligature) keeps its shows in
    // one text object: the new show, put where the first piece was, would take the mark.
    const bool marks_own_text = std::ranges::any_of(run.operations, [&](std::size_t i) {
        return ops[i].op == "BDC" || ops[i].op == "BMC" || ops[i].op == "EMC";
    });
    const bool in_pieces = crosses_objects();
    if (in_pieces && marks_own_text)
        return false;
    for (std::size_t i = low; i <= high; ++i) {
        const std::string_view op = ops[i].op;
        if (own.contains(i) ? (i != low && (op == "'" || op == "\""))
                            : (op_shows_text(op) || (in_pieces && !between_pieces(ops[i], run))))
            return false;
    }
    for (std::size_t i = high + 1; i < ops.size(); ++i) {
        if (op_positions_text(ops[i].op) || ops[i].op == "'" || ops[i].op == "\"")
            return true;
        if (op_shows_text(ops[i].op))
            return false;
    }
    return true;
}

// The top of the nearest text below the paragraph that shares its columns, else the page's
// bottom edge.
double room_below(const RetypeContext& c) {
    const Box& own = c.block.bounds;
    const std::set<std::size_t> mine(c.block.runs.begin(), c.block.runs.end());
    double room = pages::crop_box(c.page.page.dict, c.document).y0;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const Box& b = c.runs[i].bounds;
        if (mine.contains(i) || c.runs[i].state.render_mode == 3)
            continue;
        if (b[3] <= own[1] + 0.5 && b[2] > own[0] && b[0] < own[2])
            room = std::max(room, b[3]);
    }
    return room;
}

}  // namespace

double room_right(RetypeContext& c, const TextRun& line, double margin) {
    const std::set<std::size_t> mine(c.block.runs.begin(), c.block.runs.end());
    double room = pages::crop_box(c.page.page.dict, c.document).x1 - margin;
    const Box& own = line.bounds;
    const auto beside = [&](const Box& b) { return b[0] >= own[2] - 0.5 && b[1] < own[3] && b[3] > own[1]; };
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
        const Box& b = c.runs[i].bounds;
        if (mine.contains(i) || c.runs[i].state.render_mode == 3)
            continue;
        if (beside(b))
            room = std::min(room, b[0] - 0.5 * line.font_size);
    }
    // A picture beside the line stops it as text there does.
    if (!c.drawings)
        c.drawings = drawn_object_boxes(c.page.operations);
    for (const Box& b : *c.drawings) {
        if (beside(b))
            room = std::min(room, b[0] - 0.5 * line.font_size);
    }
    return room;
}

namespace {

// The 2x2 inverse of a matrix's linear part applied to a page offset.
std::optional<std::pair<double, double>> to_text_space(const geom::Matrix& m, double dx,
                                                       double dy) {
    const double det = m.a * m.d - m.b * m.c;
    if (!(std::abs(det) > 1e-12))
        return std::nullopt;
    return std::pair{(dx * m.d - dy * m.c) / det, (dy * m.a - dx * m.b) / det};
}

// The family of the lines' font as its program names it, else its PostScript name without the
// subset tag and style.
std::string family_of(const RetypeContext& c, const TextRun& run) {
    if (const auto program = reusable_font_program(c.document, c.fonts, run.font_resource)) {
        if (auto name = fonts::family_name(*program))
            return name->family;
    }
    return family_in_font_name(c.font.name);
}

// The word cut where the lines' own font stops or starts drawing its letters.
std::vector<WordPiece> word_pieces(const RetypeContext& c, std::string_view word) {
    std::vector<WordPiece> out;
    for (std::size_t pos = 0; pos < word.size();) {
        // A letter with the variation selectors after it: they choose its glyph.
        const std::string_view letter =
            word.substr(pos, base::selected_character_length(word, pos));
        pos += letter.size();
        const bool fallback = !font_draws_words(c.document, c.font_dict, c.font, letter);
        if (out.empty() || out.back().fallback != fallback)
            out.push_back({std::string(), fallback});
        out.back().text += letter;
    }
    // A word the font can't draw though it draws each letter goes to the fallback face whole.
    if (std::ranges::none_of(out, &WordPiece::fallback))
        return {{std::string(word), true}};
    return out;
}

// Sets the letters of `words` the lines' font lacks in an installed face like it.
bool add_fallback(RetypeContext& c, const TextRun& run, const std::vector<std::string>& words) {
    std::map<std::string, std::vector<WordPiece>> split;
    std::vector<std::string> missing;
    for (const std::string& word : words) {
        std::vector<WordPiece> pieces = word_pieces(c, word);
        for (const WordPiece& piece : pieces) {
            if (piece.fallback && std::ranges::find(missing, piece.text) == missing.end())
                missing.push_back(piece.text);
        }
        split[word] = std::move(pieces);
    }
    std::string all;
    for (const std::string& word : missing)
        all += word + ' ';
    const auto face =
        fonts::fallback_face(face_request_for_font(family_of(c, run), c.document, c.font_dict,
                                                   run.font_name, run.font_flags, run.bold,
                                                   run.italic),
                             all);
    if (!face || !face->program)
        return false;
    auto rows = fonts::embed_text_rows(c.document, c.fonts, *face->program, face->postscript_name,
                                       missing, run.state.font_size);
    if (!rows || rows->shows.size() != missing.size())
        return false;
    FallbackWords fallback;
    fallback.resource = rows->resource;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::string& show = rows->shows[i];
        Ops ops = content::parse(cos::ByteView(reinterpret_cast<const std::uint8_t*>(show.data()),
                                               show.size()))
                      .operations;
        fallback.pieces[missing[i]] = {std::move(ops), rows->advances[i]};
    }
    fallback.words = std::move(split);
    c.fallback = std::move(fallback);
    return true;
}

struct RetypeBuilt {
    RetypePlan plan;
    OperationReplacements replacements;
};

// The shares of the retyping done once the old lines were read and measured, once the words
// flowed down the lines and once every line was planned, as a long paragraph spends its time.
constexpr double kRetypeReadShare = 0.15;
constexpr double kRetypeFlowedShare = 0.72;
constexpr double kRetypePlannedShare = 0.8;

// The edit as one stretch of the paragraph's text within one of its lines.
struct LineChange {
    std::size_t line = 0;   // the edited line
    std::size_t at = 0;     // where the change starts in the line's text
    std::size_t until = 0;  // where the old text it replaces ends there
    std::string inserted;   // what it puts in
    std::string changed;    // the line's new text
};

// The changed stretch, as {bytes of the common beginning, bytes of the common end}, both cut at
// characters of both texts.
std::pair<std::size_t, std::size_t> changed_stretch(std::string_view old_text,
                                                    std::string_view new_text) {
    std::size_t prefix = 0;
    const std::size_t shortest = std::min(old_text.size(), new_text.size());
    while (prefix < shortest && old_text[prefix] == new_text[prefix])
        ++prefix;
    while (prefix > 0 && !(base::starts_utf8_character(old_text, prefix) &&
                           base::starts_utf8_character(new_text, prefix)))
        --prefix;
    std::size_t suffix = 0;
    while (suffix < shortest - prefix &&
           old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 && !(base::starts_utf8_character(old_text, old_text.size() - suffix) &&
                           base::starts_utf8_character(new_text, new_text.size() - suffix)))
        --suffix;
    return {prefix, suffix};
}

// The line the change is in and what it makes of it; none for a change across a line break,
// which is the general rewrite's.
std::optional<LineChange> line_change(const std::vector<OldRetypeLine>& lines,
                                      std::string_view old_text, std::string_view new_text) {
    const auto [prefix, suffix] = changed_stretch(old_text, new_text);
    const std::size_t old_end = old_text.size() - suffix;
    std::size_t k = 0;
    while (k + 1 < lines.size() && lines[k + 1].start <= prefix)
        ++k;
    const OldRetypeLine& edited = lines[k];
    if (old_end > edited.start + edited.length)
        return std::nullopt;
    LineChange change;
    change.line = k;
    change.at = prefix - edited.start;
    change.until = old_end - edited.start;
    change.inserted = std::string(new_text.substr(prefix, new_text.size() - suffix - prefix));
    change.changed = std::string(edited.text.substr(0, change.at));
    change.changed += change.inserted;
    change.changed += edited.text.substr(change.until);
    return change;
}

// The edited line and those below it can be set again here: the edited line drawn by one run,
// the paragraph left-aligned or justified, and the lines below upright, in the edited line's
// setting and filled or stroked.
bool retypable_from(const RetypeContext& c, std::size_t k) {
    if (!c.lines[k].single)
        return false;
    // Centred and flush-right lines are placed by the general rewrite, which keeps them so; a
    // justified line keeps its start here as a left-aligned one does.
    if (const ParagraphAlign found = detected_alignment(c.block, c.runs, c.lines[k].run->font_size);
        found != ParagraphAlign::Left && found != ParagraphAlign::Justify)
        return false;
    const TextRun& reference = *c.lines[k].run;
    for (std::size_t i = k; i < c.lines.size(); ++i) {
        if (c.lines[i].single &&
            (turned_run(*c.lines[i].run) || !same_setting(*c.lines[i].run, reference)))
            return false;
        // Text not filled or stroked (an invisible layer, a clip) is the general rewrite's.
        if (c.lines[i].run->state.render_mode < 0 || c.lines[i].run->state.render_mode > 2)
            return false;
    }
    return true;
}

// Letters of the edited line's words the font can't draw come from an installed face like it;
// false when there is none, or when the line is left without words.
bool add_missing_letters(RetypeContext& c, const TextRun& reference, const std::string& changed) {
    std::vector<std::string> missing;
    for (const std::string& word : line_words(changed)) {
        if (!font_draws_words(c.document, c.font_dict, c.font, word))
            missing.push_back(word);
    }
    if (!missing.empty() && !add_fallback(c, reference, missing))
        return false;
    return !line_words(changed).empty();
}

// The edited line's wide gaps that stay: those before the change, and those after it, moved by
// what it put in.
std::map<std::size_t, double> edited_line_wide_gaps(const std::map<std::size_t, double>& wide,
                                                    const LineChange& change) {
    std::map<std::size_t, double> kept;
    for (const auto& [space, wider] : wide) {
        if (space < change.at)
            kept[space] = wider;
        else if (space > change.until)
            kept[space - change.until + change.at + change.inserted.size()] = wider;
    }
    return kept;
}

// Every line's words, with the gaps the producer set wider than the line's others; on the
// edited line such a gap stays where the word before it is not changed.
std::vector<NewRetypeLine> paragraph_words(const RetypeContext& c, const ParagraphEdges& e,
                                           const LineChange& change) {
    std::vector<NewRetypeLine> words;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // A ragged line's one gap is measured against the spaces its re-set words take.
        std::map<std::size_t, double> wide = line_wide_gaps(
            c, c.lines[i],
            e.justified ? std::nullopt
                        : std::optional<double>(plain_space(c, *c.lines[i].run) + e.ragged_extra));
        if (i == change.line)
            wide = edited_line_wide_gaps(wide, change);
        NewRetypeLine line =
            words_and_gaps(i == change.line ? std::string_view(change.changed) : c.lines[i].text,
                           wide, e.one_line ? plain_space(c, *c.lines[i].run) : 0.0);
        line.glued_first = i > 0 && c.lines[i - 1].glued_to_next;
        line.hyphen_stays = i > 0 && c.lines[i - 1].keeps_hyphen;
        words.push_back(std::move(line));
    }
    return words;
}

// The font's widths are near what the page shows (kerning aside) on the lines from the edited
// one down, else its width table is not the one the page was set with.
bool widths_match_page(const RetypeContext& c, std::size_t k) {
    for (std::size_t i = k; i < c.lines.size(); ++i) {
        if (!c.lines[i].single)
            continue;
        const double natural = natural_width(c, *c.lines[i].run, c.lines[i].run->text);
        const double measured = measured_width(*c.lines[i].run);
        if (!(natural > 0.5 * measured && natural < 1.1 * measured + 1))
            return false;
    }
    return true;
}

// The distance between baselines that new lines below the last are set at.
double line_pitch(const RetypeContext& c, const TextRun& reference) {
    return c.lines.size() >= 2
               ? c.lines[c.lines.size() - 2].run->origin[1] - c.lines.back().run->origin[1]
               : 1.2 * reference.font_size;
}

// Where new lines below the last start.
double new_line_left(const RetypeContext& c) {
    return c.lines.size() >= 2 ? c.lines.back().run->line_extent[0]
                               : c.lines.front().run->line_extent[0];
}

std::size_t new_line_count(const RetypeContext& c, std::size_t k, const FlowedLines& flow) {
    const std::size_t last_laid = k + flow.laid.size() - 1;
    return flow.dropped_last ? c.lines.size() - 1 : std::max(last_laid + 1, c.lines.size());
}

// The page y of the new last line's descent; lines past the old last follow it at `pitch`.
double new_bottom(const RetypeContext& c, const TextRun& reference, std::size_t new_count,
                  double pitch) {
    const double descent = reference.origin[1] - reference.bounds[1];
    const double last_baseline = new_count > c.lines.size()
                                     ? c.lines.back().run->origin[1] -
                                           pitch * static_cast<double>(new_count - c.lines.size())
                                     : c.lines[new_count - 1].run->origin[1];
    return last_baseline - descent;
}

// The letters of the line's words set in the fallback face.
std::vector<FallbackLetters> fallback_letters_of(const RetypeContext& c,
                                                 const NewRetypeLine& line) {
    std::vector<FallbackLetters> out;
    for (const std::string& word : line.words) {
        const auto found = c.fallback->words.find(word);
        if (found == c.fallback->words.end())
            continue;
        std::size_t at = 0;
        for (const WordPiece& piece : found->second) {
            if (piece.fallback)
                out.push_back({word, at, at + piece.text.size()});
            at += piece.text.size();
        }
    }
    return out;
}

// Line `i` of the paragraph after the change: one set again, or one kept as the page sets it.
PlannedLine planned_line(RetypeContext& c, const ParagraphEdges& e, std::size_t k,
                         const FlowedLines& flow, std::size_t i, std::size_t new_count) {
    PlannedLine planned;
    // Lines kept as they were are set as the page sets them, justified ones to the edge too.
    planned.stretched = e.justified && i + 1 < new_count;
    planned.right = line_limit(c, e, i);
    if (i >= k && i <= k + flow.laid.size() - 1) {
        planned.text = line_text(i < c.lines.size() ? c.lines[i].leading : "", flow.laid[i - k]);
        if (c.fallback)
            planned.fallback_letters = fallback_letters_of(c, flow.laid[i - k]);
    } else {
        planned.text = std::string(c.lines[i].leading) + std::string(c.lines[i].text);
        if (c.lines[i].single)
            planned.letter_x = kept_letter_starts(*c.lines[i].run, planned.text);
    }
    return planned;
}

RetypePlan retype_plan(RetypeContext& c, const TextRun& reference, const ParagraphEdges& e,
                       std::size_t k, const FlowedLines& flow, double pitch,
                       const ProgressStretch& planning) {
    RetypePlan plan;
    const std::size_t new_count = new_line_count(c, k, flow);
    plan.first_changed_line = k;
    plan.line_count = new_count;
    plan.bottom = new_bottom(c, reference, new_count, pitch);
    plan.room_bottom = room_below(c);
    for (std::size_t i = 0; i < new_count; ++i) {
        plan.lines.push_back(planned_line(c, e, k, flow, i, new_count));
        planning.step(i + 1, new_count);
    }
    return plan;
}

// What each space of a laid line adds to the font's own, leading spaces first. Justified lines
// reach the right edge; the paragraph's last line takes the spaces the producer gave its old
// last line (plain ones when it had none), whatever word spacing is in force where it is drawn,
// unless it took its words by narrowing them. A ragged paragraph's lines take those spaces too
// (TeX's interword glue is wider than its font's space), as far as the room to the right edge
// lets them widen. A gap the producer set wider than the others keeps what it had over them.
std::vector<double> space_extras(const RetypeContext& c, const ParagraphEdges& e,
                                 const LinePlace& place, const NewRetypeLine& line, double limit,
                                 bool paragraph_end) {
    const std::string text = line_text(place.leading, line);
    const std::size_t spaces =
        static_cast<std::size_t>(std::count(text.begin() + place.leading.size(), text.end(), ' '));
    const double kept = line.kept_width();
    const TextRun& state = *place.state;
    double target = natural_width(c, state, text, false) + kept;
    if (e.justified && paragraph_end)
        target =
            std::min(target + e.ragged_extra * static_cast<double>(spaces), limit - place.start);
    else if (e.justified)
        target = limit - place.start;
    else
        target += std::min(e.ragged_extra * static_cast<double>(spaces),
                           std::max(0.0, limit - place.start - target));
    double extra = 0;
    if (spaces > 0)
        extra = (target - kept - natural_width(c, state, text)) / static_cast<double>(spaces);
    // Leading spaces are stretched as word gaps are; each word gap adds its own width.
    std::vector<double> extras(place.leading.size(), extra);
    for (std::size_t w = 0; w + 1 < line.words.size(); ++w)
        extras.push_back(extra + line.wide[w]);
    return extras;
}

// The old line's first show draws `show` in its place, its later ones nothing; false when the
// run's shows can't be rewritten.
bool replace_line_show(const RetypeContext& c, const TextRun& run, const Ops& show,
                       OperationReplacements& replacements) {
    if (!rewritable(c, run))
        return false;
    const std::vector<std::size_t> shows = show_operations(c, run);
    if (shows.empty())
        return false;
    replacements[shows.front()] = next_line_moves(c.page.operations[shows.front()]);
    auto& ops = replacements[shows.front()];
    ops.insert(ops.end(), show.begin(), show.end());
    for (std::size_t n = 1; n < shows.size(); ++n)
        replacements[shows[n]] = {};
    return true;
}

// A line below the old last one: where it starts and its show.
using NewLineShow = std::pair<double, Ops>;

// The step from the line that starts at page x `from_x` to the next, `pitch` below, that starts at
// `start`, in the text space of the old last line, as a Td writes it.
std::optional<std::pair<double, double>> new_line_step(const TextRun& last, double from_x,
                                                       double start, double pitch) {
    return to_text_space(geom::Matrix::concat(last.line_matrix, last.ctm), start - from_x, -pitch);
}

// Writes the laid lines that are old lines over their shows, with where their letters start in
// the plan; the new lines below the old last one, to be added after it `pitch` apart. None when
// a line can't be shown or its old show rewritten.
std::optional<std::vector<NewLineShow>> write_laid_lines(RetypeContext& c, const ParagraphEdges& e,
                                                         std::size_t k, const FlowedLines& flow,
                                                         double left, double pitch,
                                                         RetypeBuilt& built,
                                                         const ProgressStretch& writing) {
    std::vector<NewLineShow> extra_lines;
    const std::size_t new_count = built.plan.line_count;
    // Where the new lines below the old last start, as append_new_lines moves to them.
    const TextRun& last = *c.lines.back().run;
    geom::Matrix new_line = last.line_matrix;
    double from_x = last.line_extent[0];
    for (std::size_t n = 0; n < flow.laid.size(); ++n) {
        const std::size_t i = k + n;
        const NewRetypeLine& line = flow.laid[n];
        const LinePlace place = line_place(c, i, left);
        const std::string text = line_text(place.leading, line);
        const std::vector<double> extras =
            space_extras(c, e, place, line, line_limit(c, e, i), i + 1 >= new_count);
        std::optional<ShowStart> start;
        if (i < c.lines.size()) {
            const std::vector<std::size_t> shows = show_operations(c, *c.lines[i].run);
            if (!shows.empty())
                start = replaced_show_start(*c.lines[i].run, c.page.operations[shows.front()].op);
        } else if (const auto step = new_line_step(last, from_x, place.start, pitch)) {
            new_line = moved_line(new_line, step->first, step->second);
            from_x = place.start;
            start = ShowStart{new_line, new_line};
        }
        const auto show = line_show(c, *place.state, text, extras, start);
        if (!show)
            return std::nullopt;
        if (!c.fallback)
            built.plan.lines[i].letter_x =
                letter_starts(c, *place.state, text, extras, place.start);
        if (i < c.lines.size()) {
            if (!replace_line_show(c, *c.lines[i].run, *show, built.replacements))
                return std::nullopt;
        } else {
            extra_lines.push_back({place.start, *show});
        }
        writing.step(n + 1, flow.laid.size());
    }
    return extra_lines;
}

// The old last line is drawn no more; a move its show made to the next line stays.
bool remove_last_line(const RetypeContext& c, OperationReplacements& replacements) {
    const TextRun& run = *c.lines.back().run;
    const std::vector<std::size_t> shows = show_operations(c, run);
    if (!rewritable(c, run) || shows.empty())
        return false;
    for (const std::size_t n : shows)
        replacements[n] = n == shows.front() ? next_line_moves(c.page.operations[n]) : Ops{};
    return true;
}

// New lines follow the old last line at its pitch; the line matrix is put back after them, so
// later text of the same object stays where it was.
bool append_new_lines(const RetypeContext& c, const std::vector<NewLineShow>& extra_lines,
                      double pitch, OperationReplacements& replacements) {
    const TextRun& last = *c.lines.back().run;
    const std::vector<std::size_t> shows = show_operations(c, last);
    if (shows.empty())
        return false;
    Ops& ops = replacements[shows.front()];
    double from_x = last.line_extent[0];
    for (const auto& [start, show] : extra_lines) {
        const auto step = new_line_step(last, from_x, start, pitch);
        if (!step)
            return false;
        ops.push_back(content::Operation::make(
            "Td", {content_number(step->first), content_number(step->second)}));
        ops.insert(ops.end(), show.begin(), show.end());
        from_x = start;
    }
    const geom::Matrix& lm = last.line_matrix;
    ops.push_back(content::Operation::make(
        "Tm", {content_number(lm.a), content_number(lm.b), content_number(lm.c),
               content_number(lm.d), content_number(lm.e), content_number(lm.f)}));
    return true;
}

// The first run of each line.
std::vector<const TextRun*> line_runs(const std::vector<OldRetypeLine>& lines) {
    std::vector<const TextRun*> out;
    for (const OldRetypeLine& line : lines) out.push_back(line.run);
    return out;
}

std::optional<RetypeBuilt> build_retype(RetypeContext& c, std::string_view new_text) {
    auto lines = old_retype_lines(c.block, c.runs);
    if (!lines)
        return std::nullopt;
    c.lines = std::move(*lines);
    if (new_text == c.block.text || new_text.find('\n') != std::string_view::npos)
        return std::nullopt;
    const auto change = line_change(c.lines, c.block.text, new_text);
    if (!change || !retypable_from(c, change->line))
        return std::nullopt;
    const std::size_t k = change->line;
    const TextRun& reference = *c.lines[k].run;
    if (!load_line_font(c, reference))
        return std::nullopt;
    c.letter_fit = producer_letter_fit(c, reference);
    c.kept = kept_glyphs(c.font, reference.font_resource, line_runs(c.lines), c.page.operations);
    if (!add_missing_letters(c, reference, change->changed))
        return std::nullopt;
    const auto edges = paragraph_edges(c, reference);
    if (!edges)
        return std::nullopt;
    const std::vector<NewRetypeLine> words = paragraph_words(c, *edges, *change);
    if (!widths_match_page(c, k))
        return std::nullopt;
    const double pitch = line_pitch(c, reference);
    const double left = new_line_left(c);
    const JustifiedGaps gaps = producer_justified_gaps(c, edges->justified);

    // The stages' shares of the retyping: words flow down the lines from the edited one, which
    // is most of it on a long paragraph, then every line is planned and the changed ones written.
    const ProgressStretch flowing = c.progress.part(kRetypeReadShare, kRetypeFlowedShare);
    const ProgressStretch planning = c.progress.part(kRetypeFlowedShare, kRetypePlannedShare);
    const ProgressStretch writing = c.progress.part(kRetypePlannedShare, 1);
    flowing.at(0);
    const auto flow = flow_words(c, k, *edges, words, gaps, left, flowing);
    if (!flow)
        return std::nullopt;
    RetypeBuilt built;
    built.plan = retype_plan(c, reference, *edges, k, *flow, pitch, planning);
    const auto extra_lines = write_laid_lines(c, *edges, k, *flow, left, pitch, built, writing);
    if (!extra_lines)
        return std::nullopt;
    if (flow->dropped_last && !remove_last_line(c, built.replacements))
        return std::nullopt;
    if (!extra_lines->empty() && !append_new_lines(c, *extra_lines, pitch, built.replacements))
        return std::nullopt;
    return built;
}

std::optional<RetypeContext> retype_context(cos::Document& document, std::size_t page_index,
                                            const std::vector<TextRun>& runs,
                                            const TextBlock& block) {
    auto page = read_page_text(document, page_index);
    if (!page)
        return std::nullopt;
    return RetypeContext{
        document, runs, block, std::move(*page), {}, {}, {}, kDefaultSpaceAdvance, {}, 1, {}, {},
        {},       {},   {}};
}

}  // namespace
}  // namespace folionix::edit::retyping

namespace folionix::edit {

std::optional<RetypePlan> plan_retype(const cos::Document& document, std::size_t page_index,
                                      const std::vector<TextRun>& runs, const TextBlock& block,
                                      std::string_view new_text) {
    // Embedding a fallback face to measure with changes only this copy.
    cos::Document work = document.clone();
    auto c = retyping::retype_context(work, page_index, runs, block);
    if (!c)
        return std::nullopt;
    auto built = retyping::build_retype(*c, new_text);
    if (!built)
        return std::nullopt;
    return built->plan;
}

std::optional<Result<void>> retype_lines(cos::Document& document, std::size_t page_index,
                                         const std::vector<TextRun>& runs, const TextBlock& block,
                                         std::string_view new_text, LineBreaking breaking,
                                         const ProgressStretch& progress) {
    cos::Document work = document.clone();
    auto c = retyping::retype_context(work, page_index, runs, block);
    if (!c)
        return std::nullopt;
    c->breaking = breaking;
    c->progress = progress;
    auto built = retyping::build_retype(*c, new_text);
    if (!built && c->past_room)
        return std::unexpected(code_line_too_long());
    if (!built)
        return std::nullopt;
    // The lines written again are marked; only their show operations change, so the marked
    // content around each (a tagged line's MCID, a span) keeps holding that line's new words.
    std::vector<std::uint8_t> marks(c->lines.size(), 0);
    OperationSet removed;
    for (std::size_t i = 0; i < c->lines.size(); ++i) {
        const std::vector<std::size_t> shows = retyping::show_operations(*c, *c->lines[i].run);
        if (!shows.empty() && built->replacements.contains(shows.front())) {
            marks[i] = 1;
            removed.insert(shows.begin(), shows.end());
        }
    }
    // Overprinted copies of a line (a fake bold) would stay behind as the old text.
    std::vector<const TextRun*> rewritten;
    OperationSet own;
    for (const std::size_t r : marked_line_runs(c->block, marks)) {
        rewritten.push_back(&runs[r]);
        own.insert(runs[r].operations.begin(), runs[r].operations.end());
    }
    for (const std::size_t op : duplicate_run_operations(runs, rewritten)) {
        if (!own.contains(op))
            return std::nullopt;
    }
    if (!check_clip_text(runs, removed))
        return std::nullopt;
    if (auto written = write_back_replacements(work, c->page, std::move(built->replacements));
        !written)
        return written;
    if (c->fallback) {
        cos::Dictionary resources = dictionary_or_empty(work, c->page.page.dict.get("Resources"));
        resources.set("Font", std::move(c->fonts));
        auto page_object = editable_object(work, c->page.page.id);
        if (!page_object)
            return std::unexpected(page_object.error());
        dictionary_of(*page_object)->set("Resources", std::move(resources));
        work.replace_object(c->page.page.id.number, c->page.page.id.generation,
                            std::move(*page_object));
    }
    document = std::move(work);
    return Result<void>{};
}

}  // namespace folionix::edit

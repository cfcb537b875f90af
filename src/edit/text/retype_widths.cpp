// The widths and word gaps of the lines as the producer set them: a text's natural width in the
// run's state, the font's own space and how far it may narrow, the gaps wider than a line's
// others, and the spaces of a ragged last line.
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


double measured_width(const TextRun& run) {
    return run.line_extent[2] - run.line_extent[0];
}


std::vector<double> word_gaps(const RetypeContext& c, const TextRun& run) {
    std::vector<double> out;
    const double space = plain_space(c, run);
    for (const auto& [at, gap] : placed_word_gaps(run)) {
        if (gap < 2 * space)
            out.push_back(gap);
    }
    return out;
}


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
                             double repeated_space) {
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

namespace {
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

}  // namespace folionix::edit::retyping

#include "edit/text/retype_flow.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "edit/text/full_lines_edge.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/paragraph_layout.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/source_font_text.hpp"
#include "spelling/hyphenation.hpp"

namespace folionix::edit::retyping {

namespace {

// Lines wider than the paragraph's edge by less than this still fit (page units).
constexpr double kFitSlack = 0.5;
// How much looser than the producer's loosest a re-set justified line's spaces may be, in points.
constexpr double kLooseSlack = 0.5;
// How much tighter than the producer's tightest a word taken up may leave them, in points.
constexpr double kGapSlack = 0.05;

double old_line_end(const RetypeContext& c, std::size_t i) {
    return ink_end(*c.lines[i].last);
}

// An overfull line, past the edge, was set to it too: set again it ends there.
bool ends_at_edge(const RetypeContext& c, const ParagraphEdges& e, std::size_t i) {
    return old_line_end(c, i) > e.right - e.slack;
}

// The edge the full lines meet, short of the lines TeX left overfull.
double full_lines_right(const RetypeContext& c, double right, double size) {
    if (c.lines.size() < 2)
        return right;
    std::vector<double> ends;
    for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
        ends.push_back(old_line_end(c, i));
    return full_lines_edge(ends, right, size).value_or(right);
}

// A justified paragraph that flows past a float changes its measure part way down: its lines
// there end together at a nearer edge, two of them at least.
bool ends_with_a_neighbour(const RetypeContext& c, const ParagraphEdges& e, std::size_t i) {
    return (i > 0 && std::abs(old_line_end(c, i) - old_line_end(c, i - 1)) < e.slack) ||
           (i + 2 < c.lines.size() &&
            std::abs(old_line_end(c, i) - old_line_end(c, i + 1)) < e.slack);
}

}  // namespace

std::optional<ParagraphEdges> paragraph_edges(RetypeContext& c, const TextRun& reference) {
    ParagraphEdges e;
    e.right = -1e300;
    for (const OldRetypeLine& line : c.lines)
        e.right = std::max(e.right, ink_end(*line.last));
    // A one-line paragraph has no measure of its own: it may grow up to the next text on its
    // line or the page's margin; a line of code, which never wraps, into the margin.
    e.one_line = c.breaking == LineBreaking::KeepOneLine;
    if (e.one_line && c.lines.size() != 1)
        return std::nullopt;
    if (c.lines.size() == 1)
        e.right =
            std::max(e.right, room_right(c, *c.lines.front().run, e.one_line ? 0 : kPageMargin));
    // As near as the alignment's detection asks: some producers round each glyph's place, and
    // their justified lines end up to a point or two apart.
    e.slack = std::max(1.0, 0.25 * reference.font_size);
    if (!e.one_line)
        e.right = full_lines_right(c, e.right, reference.font_size);
    e.justified = c.lines.size() >= 2;
    for (std::size_t i = 0; i + 1 < c.lines.size() && e.justified; ++i)
        e.justified = ends_at_edge(c, e, i) || ends_with_a_neighbour(c, e, i);
    e.ragged_extra = last_line_space_extra(c, c.lines.back(), e.right, e.slack);
    return e;
}

double line_limit(RetypeContext& c, const ParagraphEdges& e, std::size_t j) {
    if (c.lines.size() == 1)
        return e.right;
    if (e.justified) {
        const std::size_t at = std::min(j, c.lines.size() - 2);
        return ends_at_edge(c, e, at) ? e.right : old_line_end(c, at);
    }
    const std::size_t at = std::min(j, c.lines.size() - 1);
    double reach = ink_end(*c.lines[at].last);
    for (std::size_t n = at == 0 ? 0 : at - 1; n <= at + 1 && n < c.lines.size(); ++n)
        reach = std::max(reach, ink_end(*c.lines[n].last));
    return std::min(reach, room_right(c, *c.lines[at].run));
}

JustifiedGaps producer_justified_gaps(const RetypeContext& c, bool justified) {
    JustifiedGaps g;
    std::optional<double> narrowest;
    g.old_gaps.assign(c.lines.size(), 0);
    for (std::size_t i = 0; justified && i + 1 < c.lines.size(); ++i) {
        const OldRetypeLine& old = c.lines[i];
        const auto spaces = std::count(old.text.begin(), old.text.end(), ' ');
        if (!old.single || spaces == 0)
            continue;
        const double gap =
            plain_space(c, *old.run) + (ink_end(*old.last) - old.run->line_extent[0] -
                                        natural_width(c, *old.run, old.text, false)) /
                                           static_cast<double>(spaces);
        g.loosest = std::max(g.loosest, gap);
        g.tightest = std::min(g.tightest, gap);
        g.old_gaps[i] = gap;
        for (const double set : word_gaps(c, *old.run))
            narrowest = std::min(narrowest.value_or(set), set);
    }
    if (g.tightest < 1e300)
        narrowest = std::min(narrowest.value_or(g.tightest), g.tightest);
    g.producer =
        ProducerGaps{narrowest, g.tightest < 1e300 ? std::optional(g.tightest) : std::nullopt};
    return g;
}

LinePlace line_place(const RetypeContext& c, std::size_t j, double left) {
    // A right-to-left last line set again starts at the left edge as the others do; if it
    // stays the last, write_laid_lines moves it flush right.
    if (c.right_to_left_justified && j + 1 == c.lines.size())
        return {left, c.lines[j].leading, c.lines[j].run};
    if (j < c.lines.size())
        return {c.lines[j].run->line_extent[0], c.lines[j].leading, c.lines[j].run};
    return {left, "", c.lines.back().run};
}

namespace {

// The line's width as set again, each of its word spaces narrowed by `squeeze`.
double set_width(const RetypeContext& c, const LinePlace& place, const NewRetypeLine& line,
                 double squeeze) {
    const std::string text = line_text(place.leading, line);
    const auto spaces = std::count(text.begin() + std::ssize(place.leading), text.end(), ' ');
    return natural_width(c, *place.state, text, false) + line.kept_width() -
           squeeze * static_cast<double>(spaces);
}

bool passes_edge(const RetypeContext& c, const LinePlace& place, const NewRetypeLine& line,
                 double squeeze, double right) {
    return place.start + set_width(c, place, line, squeeze) > right + kFitSlack;
}

// Adds the line's own words after those carried down to it, but the `taken` ones the line above
// took up.
void append_own_words(NewRetypeLine& line, const NewRetypeLine& source, std::size_t taken) {
    std::size_t own = taken;
    // A hyphenated word moved down meets its own end again, without the hyphen that broke it
    // (a compound word keeps its own), as the paragraph's text joins it.
    if (!line.words.empty() && source.glued_first && taken == 0 && own < source.words.size()) {
        std::string& piece = line.words.back();
        if (!source.hyphen_stays)
            piece.resize(piece.size() - joining_hyphen_length(piece));
        piece += source.words[own];
        line.wide.back() = source.wide[own++];
    }
    for (; own < source.words.size(); ++own)
        line.push_back(source.words[own], source.wide[own]);
}

// The line holding only its first `count` words.
NewRetypeLine first_words(const NewRetypeLine& line, std::size_t count) {
    NewRetypeLine out;
    out.glued_first = line.glued_first;
    out.hyphen_stays = line.hyphen_stays;
    out.words.assign(line.words.begin(), line.words.begin() + static_cast<std::ptrdiff_t>(count));
    out.wide.assign(line.wide.begin(), line.wide.begin() + static_cast<std::ptrdiff_t>(count));
    return out;
}

// A line of up to this many words gives them down one by one, each time measured whole.
constexpr std::size_t kWordsMeasuredOneByOne = 64;

// The words the line must give to the line below to end short of `right`, one kept at least;
// taken off its end. A pasted text reaches a line as thousands of words: measured again for each
// word given down, every line would cost the square of the text's length and the paragraph its
// cube. Its words only add width, so past a few dozen words the longest start that ends short of
// the edge is found by doubling and then halving, each measure a line or two long.
NewRetypeLine words_past_edge(const RetypeContext& c, const LinePlace& place, double right,
                              double squeeze, NewRetypeLine& line) {
    NewRetypeLine carry;
    const std::size_t count = line.words.size();
    if (count <= kWordsMeasuredOneByOne) {
        while (line.words.size() > 1 && passes_edge(c, place, line, squeeze, right)) {
            carry.push_front(line.words.back(), line.wide.back());
            line.pop_back();
        }
        return carry;
    }
    const auto passes = [&](std::size_t words) {
        return passes_edge(c, place, first_words(line, words), squeeze, right);
    };
    std::size_t fits = 1;  // words the line keeps: they end short of the edge, or are one
    std::size_t over = 0;  // the fewest words measured to pass it; 0 while none did
    for (std::size_t probe = 2; fits < count; probe = std::min(count, probe * 2)) {
        if (passes(probe)) {
            over = probe;
            break;
        }
        fits = probe;
    }
    if (over == 0) return carry;
    while (over - fits > 1) {
        const std::size_t middle = fits + (over - fits) / 2;
        (passes(middle) ? over : fits) = middle;
    }
    const auto from = static_cast<std::ptrdiff_t>(fits);
    carry.words.assign(std::make_move_iterator(line.words.begin() + from),
                       std::make_move_iterator(line.words.end()));
    carry.wide.assign(line.wide.begin() + from, line.wide.end());
    line.words.resize(fits);
    line.wide.resize(fits);
    // The line is kept with the paragraph's others: without the room its pasted words took, or
    // every line of a long paste would hold as much as the whole text.
    line.words.shrink_to_fit();
    line.wide.shrink_to_fit();
    return carry;
}

// The mean word space of line `i` set to its edge with the words of `laid_line`; 1e300 for a line
// without spaces.
double laid_gap(RetypeContext& c, const ParagraphEdges& e, std::size_t i,
                const NewRetypeLine& laid_line) {
    const std::string text = line_text(c.lines[i].leading, laid_line);
    const auto spaces = std::count(text.begin() + std::ssize(c.lines[i].leading), text.end(), ' ');
    const TextRun& run = *c.lines[i].run;
    return spaces == 0 ? 1e300
                       : plain_space(c, run) + (line_limit(c, e, i) - run.line_extent[0] -
                                                natural_width(c, run, text, false)) /
                                                   static_cast<double>(spaces);
}

// For a line the edit left looser than it was: the line below it (`j` + 1), after giving
// `given` words, is no looser than the producer's loosest, nor than it was or than line `j` would
// stay without them.
bool giver_keeps(RetypeContext& c, const ParagraphEdges& e, const JustifiedGaps& g, std::size_t j,
                 const NewRetypeLine& below_line, std::size_t given, double gap_without,
                 bool too_loose) {
    if (j + 2 == c.lines.size())
        return true;
    NewRetypeLine rest;
    for (std::size_t n = given; n < below_line.words.size(); ++n)
        rest.push_back(below_line.words[n], below_line.wide[n]);
    const double left = laid_gap(c, e, j + 1, rest);
    return too_loose || (left <= g.loosest + kLooseSlack &&
                         left <= std::max(g.old_gaps[j + 1] + kLooseSlack, gap_without));
}

// The line with the next word of the line below after its own, joined to its last where a
// hyphen broke them.
NewRetypeLine with_word_from_below(const NewRetypeLine& line, const NewRetypeLine& below_line,
                                   std::size_t taken) {
    NewRetypeLine longer = line;
    // A line without words has no half to join the word to: it takes the word as it stands.
    if (taken == 0 && below_line.glued_first && !longer.words.empty()) {
        std::string& piece = longer.words.back();
        if (!below_line.hyphen_stays)
            piece.resize(piece.size() - joining_hyphen_length(piece));
        piece += below_line.words[taken];
        longer.wide.back() = below_line.wide[taken];
    } else {
        longer.push_back(below_line.words[taken], below_line.wide[taken]);
    }
    return longer;
}

// A justified line left looser than the producer set any takes words up from the line below
// while they fit at the producer's tightest, as a typesetter breaks it, rather than stretching
// its spaces; that line is then set again too. A line below keeps one word at least, but the
// paragraph's last, which may go up whole. The edited line takes words up as well where the
// edit left it looser than it was, as long as the line giving them is then no looser than the
// producer's loosest, and no looser than it was or than the edited line would be: else the
// looseness only moves down the paragraph. How many words line `j` took.
std::size_t take_words_up(RetypeContext& c, const ParagraphEdges& e, const JustifiedGaps& g,
                          std::size_t j, std::size_t edited, const NewRetypeLine& below_line,
                          NewRetypeLine& line) {
    const bool below_is_last = j + 2 == c.lines.size();
    // A line below without words has none to give (counting one kept would wrap below zero).
    const std::size_t may_take = below_is_last || below_line.words.empty()
                                     ? below_line.words.size()
                                     : below_line.words.size() - 1;
    std::size_t taken = 0;
    while (taken < may_take) {
        const double gap = laid_gap(c, e, j, line);
        const bool too_loose = gap > g.loosest + kLooseSlack;
        if (!too_loose && !(j == edited && g.old_gaps[j] > 0 && gap > g.old_gaps[j] + kLooseSlack))
            break;
        NewRetypeLine longer = with_word_from_below(line, below_line, taken);
        if (laid_gap(c, e, j, longer) < g.tightest - kGapSlack ||
            !giver_keeps(c, e, g, j, below_line, taken + 1, gap, too_loose))
            break;
        std::swap(line, longer);
        ++taken;
    }
    return taken;
}

// Where the first word the line gives down can be broken with its first part still fitting on
// the line, the line keeps that part with a hyphen after it and the rest goes down. A word set
// in the fallback face is kept whole: its pieces are measured as a whole word.
void hyphenate_into(const RetypeContext& c, const LinePlace& place, double right, double squeeze,
                    const spelling::Hyphenator& hyphens, NewRetypeLine& line,
                    NewRetypeLine& carry) {
    const std::string& word = carry.words.front();
    if (c.fallback && c.fallback->words.contains(word))
        return;
    const std::vector<std::size_t> points = hyphens.break_points(word);
    for (auto at = points.rbegin(); at != points.rend(); ++at) {
        NewRetypeLine longer = line;
        longer.push_back(word.substr(0, *at) + "-", 0);
        if (passes_edge(c, place, longer, squeeze, right))
            continue;
        line = std::move(longer);
        carry.words.front() = word.substr(*at);
        return;
    }
}

}  // namespace

LineFitting hyphenated_fitting(const RetypeContext& c) {
    if (!font_draws_words(c.document, c.font_dict, c.font, "-"))
        return {};
    return {spelling::hyphenator_for(c.block.text)};
}

std::optional<FlowedLines> flow_words(RetypeContext& c, std::size_t k, const ParagraphEdges& e,
                                      const std::vector<NewRetypeLine>& words,
                                      const JustifiedGaps& g, double left,
                                      const ProgressStretch& flowing,
                                      const LineFitting& fitting) {
    FlowedLines out;
    NewRetypeLine carry;
    std::size_t taken = 0;  // words of line j the line above took up
    for (std::size_t j = k;; ++j) {
        if (j < c.lines.size() && !c.lines[j].single)
            return std::nullopt;
        NewRetypeLine line = std::exchange(carry, NewRetypeLine{});
        line.glued_first = false;
        line.hyphen_stays = false;
        if (j < c.lines.size())
            append_own_words(line, words[j], taken);
        const LinePlace place = line_place(c, j, left);
        const double right = line_limit(c, e, j);
        // A justified line narrows its spaces, as the producer may have, before a word goes
        // down.
        const double squeeze = e.justified ? run_space_squeeze(c, *place.state, g.producer) : 0;
        if (e.one_line && passes_edge(c, place, line, squeeze, right)) {
            c.past_room = true;
            return std::nullopt;
        }
        carry = words_past_edge(c, place, right, squeeze, line);
        if (fitting.hyphens != nullptr && !carry.words.empty())
            hyphenate_into(c, place, right, squeeze, *fitting.hyphens, line, carry);
        if (passes_edge(c, place, line, squeeze, right))
            return std::nullopt;  // one word wider than the paragraph
        taken = 0;
        if (carry.words.empty() && g.loosest > 0 && j + 1 < c.lines.size() && c.lines[j + 1].single)
            taken = take_words_up(c, e, g, j, k, words[j + 1], line);
        out.laid.push_back(std::move(line));
        flowing.step(j + 1 - k, c.lines.size() - k);
        out.dropped_last = j + 2 == c.lines.size() && taken == words[j + 1].words.size();
        if ((carry.words.empty() && taken == 0) || out.dropped_last)
            break;
    }
    return out;
}

}  // namespace folionix::edit::retyping

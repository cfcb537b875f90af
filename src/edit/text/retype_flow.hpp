// How the words of a paragraph being retyped flow down its lines from the edited one: the edges
// the lines reach, the producer's word spaces they keep to, and the words each line gives to the
// line below or takes up from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "edit/text/edit_progress.hpp"
#include "edit/text/retype_context.hpp"
#include "edit/text/word_gap_rules.hpp"
#include "spelling/hyphenation.hpp"

namespace folionix::edit::retyping {

// The paragraph's right edge and how its lines meet it.
struct ParagraphEdges {
    double right = 0;
    double slack = 1;        // how near the edge a line set to it ends
    bool one_line = false;   // a line of code, kept to one line
    bool justified = false;  // its lines but the last are set flush to the edge
    double ragged_extra =
        0;  // what the last line's spaces add to the font's own (see last_line_space_extra)
};

// The paragraph's right edge, and whether its lines but the last are set flush to it; none for
// a line of code that is not alone in its paragraph.
std::optional<ParagraphEdges> paragraph_edges(RetypeContext& c, const TextRun& reference);

// Where a line may reach: the justified edge of the stretch it stands in (the last line and new
// ones below it that of the line above), else as far as the lines around it reach and short of
// text beside it: a ragged paragraph beside a sidebar or a picture stays as narrow there as it
// was.
double line_limit(RetypeContext& c, const ParagraphEdges& e, std::size_t j);

// The word spaces of the producer's justified lines, each line's mean: a line set again wider
// than the loosest takes words up from the line below instead, as long as its spaces stay as
// wide as the tightest. A line set again narrows its spaces as far as the narrowest single gap
// the producer set, read from where the characters start, or the tightest mean where that is
// narrower (the two measures differ by their rounding), when that is below a fixed share of the
// font's space (see space_squeeze).
struct JustifiedGaps {
    double loosest = 0;
    double tightest = 1e300;
    std::vector<double> old_gaps;  // each justified line's mean, as it was
    ProducerGaps producer;
};

JustifiedGaps producer_justified_gaps(const RetypeContext& c, bool justified);

// Where a line set again starts, its leading spaces, and the run whose state draws it: its own,
// or the old last line's for a new line below it.
struct LinePlace {
    double start = 0;
    std::string_view leading;
    const TextRun* state = nullptr;
};

LinePlace line_place(const RetypeContext& c, std::size_t j, double left);

// The lines from the edited one down as their words flow again.
struct FlowedLines {
    std::vector<NewRetypeLine> laid;
    bool dropped_last = false;  // the last line's words all went up into the line above
};

// What a paragraph that would need a line more may do to keep to the lines it has: break the
// word that goes down from a line at a hyphenation point of the paragraph's language, its first
// part kept on the line with a hyphen after it. None: words go down whole.
struct LineFitting {
    const spelling::Hyphenator* hyphens = nullptr;
};

// The hyphenation that keeps the paragraph to its lines: the patterns of its language, where
// the lines' font draws a hyphen; none where no dictionary of the language is installed.
LineFitting hyphenated_fitting(const RetypeContext& c);

// Words move down from the edited line only as far as they must; a line whose words are its old
// ones is left alone. None when a line can't be set: it is drawn by several runs, one word is
// wider than the paragraph, or a line of code would pass the room it has (`c.past_room`).
std::optional<FlowedLines> flow_words(RetypeContext& c, std::size_t k, const ParagraphEdges& e,
                                      const std::vector<NewRetypeLine>& words,
                                      const JustifiedGaps& g, double left,
                                      const ProgressStretch& flowing,
                                      const LineFitting& fitting = {});

}  // namespace folionix::edit::retyping

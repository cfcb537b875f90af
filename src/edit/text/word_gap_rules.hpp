// How far a justified line set again may narrow its word gaps, read from the gaps its producer
// set: one rule for lines of one run and for lines that mix runs.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// The least share of the paragraph's tightest word gap a re-set justified line's gaps keep.
inline constexpr double kLeastOfTightest = 0.5;

// The word gaps the producer set on a paragraph's justified lines, in page units: the narrowest
// single gap, and the tightest line's mean gap. None where the lines show no gaps.
struct ProducerGaps {
    std::optional<double> narrowest;
    std::optional<double> tightest;
};

// How much narrower than the font's own space (`space`, page units) each word space of a
// justified line may be set: down to the producer's narrowest gap where that is narrower than a
// fixed share of the space, else to that share. TeX shrinks its glue by the font's own shrink,
// which for some fonts goes well below the share; producers that only widen spaces keep the
// share, so a typed word still fits where it did. Beside lines the producer set loose, though, a
// line squeezed that far reads as run together: no gap goes below half the paragraph's
// tightest, and the word that doesn't fit then goes down.
double space_squeeze(double space, const ProducerGaps& producer);

// Where the run draws each of its word gaps: the byte offset of the gap's space in the run's
// text and the gap in page units, from where the character before the space starts to where the
// one after it starts, however wide (a gap going back is left out). TeX's interword glue is not
// the width of a space glyph, and its spaces are moves.
std::vector<std::pair<std::size_t, double>> placed_word_gaps(const TextRun& run);

// The gaps among `gaps` (placed as placed_word_gaps gives them) the producer set wider than the
// run's others by more than rounding (0.05 em: TeX's space after a sentence is a ninth of one, a
// section number's quad more): each by its space's offset, how much wider it is than the
// narrowest (`lone_base` where there is one gap, none when not given). A gap more than two em
// wider is a column the run reads across, not a space.
std::map<std::size_t, double> wide_gaps(const std::vector<std::pair<std::size_t, double>>& gaps,
                                        std::optional<double> lone_base, double em);

// The word gaps of the paragraph's line `line` across its runs, each by the byte offset of its
// space in the paragraph's layout text: those inside each run (as placed_word_gaps gives them),
// and the one where a single space parts two runs, from where the one's last character ends to
// where the other's first starts (an italic word's space before a roman one, a sentence's space
// before a word in another face).
std::vector<std::pair<std::size_t, double>> line_word_gaps(const TextBlock& block, std::size_t line,
                                                           const std::vector<TextRun>& runs);

// The gaps of the paragraph's lines its producer set wider than their lines' others (see
// wide_gaps; each line's measured against its own narrowest), by layout-text offset.
std::map<std::size_t, double> paragraph_wide_gaps(const TextBlock& block,
                                                  const std::vector<TextRun>& runs);

// The wide gaps among `wide` (by layout-text offset) the paragraph's new text keeps, each by
// its space's byte offset in `text`: the space stays after the same word, unchanged.
std::map<std::size_t, double> kept_wide_gaps(const TextBlock& block, std::string_view text,
                                             const std::map<std::size_t, double>& wide);

// The narrowest word gap of the paragraph's line `line` across its runs (see line_word_gaps),
// leaving out a column's: the spacing its producer set the line at when it is ragged.
std::optional<double> narrowest_line_gap(const TextBlock& block, std::size_t line,
                                         const std::vector<TextRun>& runs);

// The mean word gap of the paragraph's line `line` across its runs (see line_word_gaps), leaving
// out gaps of two ems or more (a column the line reads across); none for a line without a gap.
std::optional<double> mean_line_gap(const TextBlock& block, std::size_t line,
                                    const std::vector<TextRun>& runs);

// The spacing the producer set the paragraph's ragged last line at: the narrowest gap of that
// line; where it is one word and shows none, the narrowest gap of the paragraph's other lines
// (the word space before any stretching). None where no line shows a gap: the font's space.
std::optional<double> last_line_spacing(const TextBlock& block, const std::vector<TextRun>& runs);

}  // namespace folionix::edit

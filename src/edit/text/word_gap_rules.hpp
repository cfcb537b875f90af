// How far a justified line set again may narrow its word gaps, read from the gaps its producer
// set: one rule for lines of one run and for lines that mix runs.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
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

}  // namespace folionix::edit

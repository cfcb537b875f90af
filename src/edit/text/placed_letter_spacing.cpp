#include "edit/text/placed_letter_spacing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/utf8.hpp"
#include "edit/text/source_font_text.hpp"

namespace folionix::edit {
namespace {

// Fewer pairs than this say nothing about the run's spacing.
constexpr std::size_t kLeastPairs = 3;
// Letters placed within this share of an em of their advances stand as the font sets them.
constexpr double kRounding = 0.01;
// Pairs within this share of an em of the median make the mean.
constexpr double kNear = 0.03;

}  // namespace

double placed_letter_spacing(const fonts::PdfFont& font, const TextRun& run, double size,
                             double space_advance) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (base::starts_utf8_character(run.text, i))
            starts.push_back(i);
    }
    const double page_scale = run.state.horizontal_scale * run.baseline_scale();
    // A Tc that stands for word gaps spaces no letters.
    if (run.char_origins.size() < starts.size() || !(size > 0) || run.state.spacing_is_word_gaps)
        return 0;
    std::vector<double> offsets;
    for (std::size_t n = 0; n + 1 < starts.size(); ++n) {
        if (run.text[starts[n]] == ' ' || run.text[starts[n + 1]] == ' ')
            continue;
        const std::string_view letter =
            std::string_view(run.text).substr(starts[n], starts[n + 1] - starts[n]);
        const double advance = text_advance(font, letter, size, space_advance,
                                            run.state.char_spacing, run.state.word_spacing);
        const double placed = (run.char_origins[n + 1][0] - run.char_origins[n][0]) / page_scale;
        if (std::isfinite(placed) && advance > 0)
            offsets.push_back(placed - advance);
    }
    if (offsets.size() < kLeastPairs)
        return 0;
    const auto middle = offsets.begin() + std::ptrdiff_t(offsets.size() / 2);
    std::nth_element(offsets.begin(), middle, offsets.end());
    const double median = *middle;
    if (std::abs(median) < kRounding * size)
        return 0;
    // Found by the median, set by the mean of the pairs near it, so that the run's words end
    // where they ended; a pair far off (a CJK line's punctuation, a kern) stays out of it.
    double sum = 0;
    std::size_t near = 0;
    for (const double offset : offsets) {
        if (std::abs(offset - median) <= kNear * size) {
            sum += offset;
            ++near;
        }
    }
    return sum / static_cast<double>(near);
}

}  // namespace folionix::edit

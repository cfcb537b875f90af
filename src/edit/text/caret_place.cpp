/*
 * Turns a page point into a byte offset in a paragraph's text, in two passes. The first picks a
 * line by its distance to the point; the second walks that line's runs and keeps the character
 * boundary nearest along the baseline. A run's boundaries come from its stored character origins,
 * or from its logical spans when reordering has dropped those origins. Both sources must pair up
 * with the characters of the run's text, otherwise no caret is given.
 */
#include "edit/text/caret_place.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "edit/text/rtl_order.hpp"

namespace folionix::edit {
namespace {

// Zero inside the box, since the middle term wins on both axes. With a box from x 10 to 50, a
// point at x 57 gives dx 7.
double box_distance(const Box& box, PagePoint p) {
    const double dx = std::max({box[0] - p[0], 0.0, p[0] - box[2]});
    const double dy = std::max({box[1] - p[1], 0.0, p[1] - box[3]});
    return std::hypot(dx, dy);
}

// The unit vector along the run's baseline on the page.
std::array<double, 2> baseline_direction(const TextRun& run) {
    const geom::Matrix& tm = run.text_matrix;
    const geom::Matrix& ctm = run.ctm;
    // The text-space x axis carried through both matrices, without their translations. A
    // degenerate matrix would divide by almost zero, hence the horizontal fallback.
    const double x = tm.a * ctm.a + tm.b * ctm.c;
    const double y = tm.a * ctm.b + tm.b * ctm.d;
    const double length = std::hypot(x, y);
    if (!std::isfinite(length) || length < 1e-9)
        return {1, 0};
    return {x / length, y / length};
}

// The byte offsets in `text` where each character starts, then its size.
std::vector<std::size_t> character_starts(std::string_view text) {
    std::vector<std::size_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        out.push_back(pos);
        // Advancing by at least one byte keeps the loop from standing still on a zero-length step.
        // "aé" gives 0, 1, 3, and empty text gives just 0.
        pos += std::max<std::size_t>(base::next_utf8(text, pos).length, 1);
    }
    out.push_back(text.size());
    return out;
}

// Where each character boundary of a run held in logical order and drawn in display order
// stands (page x): before a right-to-left character at its right end, before a left-to-right
// letter or digit at its left end; after the last character at its far end.
std::vector<double> logical_boundaries(std::string_view text,
                                       const std::vector<std::array<double, 2>>& spans) {
    std::vector<double> out;
    bool rtl = true;
    std::size_t k = 0;
    for (std::size_t pos = 0; pos < text.size() && k < spans.size(); ++k) {
        const base::Utf8Step step = base::next_utf8(text, pos);
        const CharClass kind = char_class(step.code_point);
        // Spaces and punctuation count as right-to-left here too. The last character's kind
        // outlives the loop and decides which end of its span closes the run.
        rtl = kind != CharClass::LtrLetter && kind != CharClass::Digit;
        out.push_back(rtl ? spans[k][1] : spans[k][0]);
        pos += std::max<std::size_t>(step.length, 1);
    }
    out.push_back(spans.empty() ? 0 : rtl ? spans.back()[0] : spans.back()[1]);
    return out;
}

}  // namespace

std::optional<std::size_t> caret_byte_at(const TextBlock& block, const std::vector<TextRun>& runs,
                                         PagePoint point) {
    // The line under the point: the nearest line box, and inside overlapping boxes (tight
    // leading) the line whose baseline lies nearest.
    std::optional<std::size_t> line;
    double best_box = std::numeric_limits<double>::infinity();
    double best_baseline = best_box;
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        std::optional<Box> box;
        double baseline = std::numeric_limits<double>::infinity();
        for (const std::size_t r : block.lines[l]) {
            if (r >= runs.size())
                continue;
            const TextRun& run = runs[r];
            if (!box) {
                box = run.bounds;
            } else {
                (*box)[0] = std::min((*box)[0], run.bounds[0]);
                (*box)[1] = std::min((*box)[1], run.bounds[1]);
                (*box)[2] = std::max((*box)[2], run.bounds[2]);
                (*box)[3] = std::max((*box)[3], run.bounds[3]);
            }
            baseline = std::min(baseline, std::abs(point[1] - run.origin[1]));
        }
        if (!box)
            continue;
        const double d = box_distance(*box, point);
        // Distances within 1e-9 count as equal, so a point inside two boxes goes by baseline: at y
        // 103, a baseline at 100 beats one at 110. On a full tie the earlier line stays.
        if (d < best_box - 1e-9 || (d < best_box + 1e-9 && baseline < best_baseline)) {
            best_box = d;
            best_baseline = baseline;
            line = l;
        }
    }
    if (!line)
        return std::nullopt;
    std::optional<std::size_t> byte;
    double best = std::numeric_limits<double>::infinity();
    for (const std::size_t r : block.lines[*line]) {
        if (r >= runs.size())
            continue;
        const TextRun& run = runs[r];
        const auto span = std::ranges::find_if(block.run_spans,
                                               [&](const RunSpan& s) { return s.run == r; });
        const std::vector<std::size_t> starts = character_starts(run.text);
        if (span == block.run_spans.end())
            return std::nullopt;
        // `starts` has one entry more than there are characters, for the end of the text. Unequal
        // counts would pair offsets with the wrong places.
        const bool placed = run.char_origins.size() + 1 == starts.size();
        // Gives up on the whole line instead of skipping the run, as the nearest boundary might
        // lie in it.
        if (!placed && run.logical_spans.size() + 1 != starts.size())
            return std::nullopt;
        const std::vector<double> edges =
            placed ? std::vector<double>{} : logical_boundaries(run.text, run.logical_spans);
        const auto [ux, uy] = baseline_direction(run);
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const PagePoint at = placed ? (k < run.char_origins.size() ? run.char_origins[k] : run.text_end)
                                        : PagePoint{edges[k], run.origin[1]};
            // Distance is measured along the run's direction alone, so clicking above or below the
            // glyphs doesn't change the choice.
            const double along = std::abs((point[0] - at[0]) * ux + (point[1] - at[1]) * uy);
            // Where two runs meet at one place, the strict comparison keeps the run listed first
            // in the line.
            if (along < best) {
                best = along;
                byte = span->start + starts[k];
            }
        }
    }
    return byte;
}

}  // namespace folionix::edit

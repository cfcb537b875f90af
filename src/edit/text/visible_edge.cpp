/*
 * Measures how far a block's text reaches by its ink, and pulls the block's right edge in to that
 * point.
 */
#include "edit/text/visible_edge.hpp"

#include <algorithm>
#include <cmath>

#include "edit/text/run_geometry.hpp"

namespace folionix::edit {

double line_visible_right(const TextBlock& block, std::size_t line,
                          const std::vector<TextRun>& runs) {
    double right = -1e300;
    if (line < block.lines.size()) {
        for (const std::size_t index : block.lines[line]) {
            if (index < runs.size())
                right = std::max(right, ink_end(runs[index]));
        }
    }
    // The starting value survives when the line is out of range or has no valid run; the block's
    // own edge then stands in.
    return std::isfinite(right) && right > -1e299 ? right : block.bounds[2];
}

TextBlock ending_at_last_glyph(const TextBlock& block, const std::vector<TextRun>& runs) {
    TextBlock out = block;
    double right = -1e300;
    for (std::size_t line = 0; line < block.lines.size(); ++line)
        right = std::max(right, line_visible_right(block, line, runs));
    // The edge only ever moves inwards. One line that fell back to the block's edge is enough to
    // keep the block as it was.
    if (std::isfinite(right) && right > block.bounds[0] && right < block.bounds[2])
        out.bounds[2] = right;
    return out;
}

}  // namespace folionix::edit

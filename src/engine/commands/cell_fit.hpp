#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/commands/edit_op.hpp"

namespace folionix::engine {

// A straight line that a page's content draws.
struct LineSegment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The paragraph laid out with its new text at a font size: its line count and where its first
// line starts and ends.
struct LaidOutLine {
    std::size_t lines = 1;
    double left = 0;
    double right = 0;
};
using ParagraphLayout = std::function<std::optional<LaidOutLine>(double size)>;

// Whether an edit may shrink its paragraph to fit a table cell: one line of new text, and no
// move, width or styled ranges that would show the user placed it deliberately.
bool may_fit_to_cell(const EditOp::EditParagraph& op);

// The font size at which a single-line paragraph inside a ruled table cell stays within the
// cell's right border, or none when the paragraph is not in such a cell or already fits.
std::optional<double> fit_to_cell(const Rect& box, bool single_line,
                                  const std::vector<LineSegment>& segments, double size,
                                  const ParagraphLayout& layout);

}  // namespace folionix::engine

/*
 * Finds a smaller font size for a single line of text that runs past the right border of its ruled
 * table cell. The cell is inferred from the page's straight segments: first the nearest vertical
 * lines on either side of the text, then horizontal rules above and below that span the gap
 * between them. Only when both are found is the caller's layout callback run, once per trial size.
 * An empty result means the size needs no change or no such cell was recognised.
 */
#include "engine/commands/cell_fit.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::engine {
namespace {

constexpr double kStraight = 0.3;       // ends closer than this make a vertical or horizontal line
constexpr double kMaxCellWidth = 500;
constexpr double kBorderReach = 1.5;    // a rule must reach this close to both borders
constexpr double kMaxRuleDistance = 30; // a rule above and below the text, at most this far
constexpr double kBorderGap = 1;
constexpr double kMinSize = 4;
constexpr double kShrinkMargin = 0.98;
constexpr int kMaxLayouts = 6;

struct Borders {
    double left, right;
};

// Only vertical lines that cross the height of the text's middle count, and the closest on each
// side wins. For text from x 102 to 180 with lines at 50, 100 and 200, the borders are 100 and
// 200. A line exactly on the text's edge counts as a border.
std::optional<Borders> cell_borders(const Rect& box, const std::vector<LineSegment>& segments) {
    const double middle = (box.y0 + box.y1) / 2;
    std::optional<double> left, right;
    for (const LineSegment& s : segments) {
        if (std::abs(s.x0 - s.x1) >= kStraight) continue;
        if (middle < std::min(s.y0, s.y1) || middle > std::max(s.y0, s.y1)) continue;
        const double x = (s.x0 + s.x1) / 2;
        if (x <= box.x0 && (!left || x > *left)) left = x;
        if (x >= box.x1 && (!right || x < *right)) right = x;
    }
    if (!left || !right || !std::isfinite(*left) || !std::isfinite(*right) ||
        *right - *left >= kMaxCellWidth) {
        return std::nullopt;
    }
    return Borders{*left, *right};
}

bool ruled_above_and_below(const Rect& box, const Borders& cell,
                           const std::vector<LineSegment>& segments) {
    bool below = false, above = false;
    for (const LineSegment& s : segments) {
        if (std::abs(s.y0 - s.y1) >= kStraight) continue;
        // One segment must span the cell by itself; pieces are not joined. For borders 100 and 200
        // it has to start at 101.5 or less and end at 198.5 or more.
        if (std::min(s.x0, s.x1) > cell.left + kBorderReach ||
            std::max(s.x0, s.x1) < cell.right - kBorderReach) {
            continue;
        }
        const double y = (s.y0 + s.y1) / 2;
        if (y <= box.y0 && box.y0 - y <= kMaxRuleDistance) below = true;
        if (y >= box.y1 && y - box.y1 <= kMaxRuleDistance) above = true;
    }
    return below && above;
}

}  // namespace

bool may_fit_to_cell(const EditOp::EditParagraph& op) {
    return op.text.find_first_of("\r\n") == std::string::npos && !op.edit.move && !op.edit.width &&
           op.edit.style_ranges.empty() && !op.edit.replacement;
}

std::optional<double> fit_to_cell(const Rect& box, bool single_line,
                                  const std::vector<LineSegment>& segments, double size,
                                  const ParagraphLayout& layout) {
    const auto cell = cell_borders(box, segments);
    if (!cell || !single_line || !ruled_above_and_below(box, *cell, segments)) return std::nullopt;
    std::optional<double> fitted;
    // Text width is taken to grow in proportion to font size, and each round measures again to
    // correct that. With the right border at 200 and text from 102 to 222 at size 12, 97 of 120
    // units are available, so the next size is 97 * 12 / 120 * 0.98, about 9.5.
    for (int round = 0; round < kMaxLayouts; ++round) {
        const auto line = layout(size);
        if (!line || line->lines != 1 || line->right <= cell->right - kBorderGap) break;
        const double available = cell->right - kBorderGap - line->left;
        const double width = line->right - line->left;
        if (available <= 0 || width <= 0) break;
        const double next = std::max(kMinSize, available * size / width * kShrinkMargin);
        // The size must fall every round. At size 4 or below, the kMinSize floor would otherwise
        // keep or enlarge it.
        if (next >= size) break;
        size = next;
        fitted = next;
    }
    return fitted;
}

}  // namespace folionix::engine

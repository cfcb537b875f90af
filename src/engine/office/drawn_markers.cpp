#include "engine/office/drawn_markers.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::engine::office {
namespace {

// A marker is a dot of the text's size: a disc, a circle or a square from a sixth to two thirds of
// the type size each way, no more than half again as wide as high or as high as wide.
constexpr double kSmallestMarker = 0.15;
constexpr double kLargestMarker = 0.65;
constexpr double kMostStretch = 1.5;
// It ends before the item's text by a little space and at most this many type sizes.
constexpr double kLeastGap = 0.15;
constexpr double kMostGap = 2;

struct Shape {
    double x0, y0, x1, y1;
    double middle() const { return (y0 + y1) / 2; }
};

bool dot_of_size(const Shape& s, double size) {
    const double w = s.x1 - s.x0, h = s.y1 - s.y0;
    const auto within = [&](double v) {
        return v >= kSmallestMarker * size && v <= kLargestMarker * size;
    };
    return within(w) && within(h) && std::max(w, h) <= kMostStretch * std::min(w, h);
}

// Whether the shape stands before the line that `first` starts, as its marker: at the middle
// fifth to four fifths of the line's height, just left of the text.
bool marks(const Shape& s, const TextRun& first, double line_y0, double line_y1) {
    const double size = first.font_size;
    const double h = line_y1 - line_y0;
    if (s.middle() < line_y0 + 0.2 * h || s.middle() > line_y1 - 0.2 * h) return false;
    const double gap = first.x0 - s.x1;
    return gap >= kLeastGap * size && gap <= kMostGap * size && dot_of_size(s, size);
}

}  // namespace

void mark_drawn_list_markers(std::vector<TextRun>& runs,
                             std::span<const std::array<double, 4>> painted) {
    std::vector<Shape> shapes;
    double largest = 0;
    for (const TextRun& run : runs)
        if (std::isfinite(run.font_size)) largest = std::max(largest, run.font_size);
    for (const auto& b : painted) {
        const Shape s{b[0], b[1], b[2], b[3]};
        if (s.x1 - s.x0 <= kLargestMarker * largest && s.y1 - s.y0 <= kLargestMarker * largest)
            shapes.push_back(s);
    }
    if (shapes.empty()) return;
    std::sort(shapes.begin(), shapes.end(),
              [](const Shape& a, const Shape& b) { return a.middle() < b.middle(); });
    for (std::size_t i = 0; i < runs.size();) {
        // The line's runs, its first the leftmost one of an upright line.
        std::size_t end = i + 1;
        double y0 = runs[i].y0, y1 = runs[i].y1;
        while (end < runs.size() && runs[end].line == runs[i].line) {
            y0 = std::min(y0, runs[end].y0);
            y1 = std::max(y1, runs[end].y1);
            ++end;
        }
        TextRun& first = runs[i];
        if (first.line != 0 && first.angle == 0 && y1 > y0) {
            auto at = std::lower_bound(shapes.begin(), shapes.end(), y0,
                                       [](const Shape& s, double y) { return s.middle() < y; });
            for (; at != shapes.end() && at->middle() <= y1; ++at) {
                if (marks(*at, first, y0, y1)) {
                    first.drawn_marker = at->x0;
                    break;
                }
            }
        }
        i = end;
    }
}

}  // namespace folionix::engine::office

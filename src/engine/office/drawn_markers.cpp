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

// Whether the shape stands before the line that `first` starts, as its marker: its middle
// between a fifth and four fifths of the line's height, just left of the text.
bool marks(const Shape& s, const TextRun& first, double line_y0, double line_y1) {
    const double size = first.font_size;
    const double h = line_y1 - line_y0;
    if (s.middle() < line_y0 + 0.2 * h || s.middle() > line_y1 - 0.2 * h) return false;
    const double gap = first.x0 - s.x1;
    return gap >= kLeastGap * size && gap <= kMostGap * size && dot_of_size(s, size);
}

// Past this many painted paths a page is a drawing, not a page of lists.
constexpr std::size_t kMostMarkerPaths = 20000;
// A bullet stands alone: no other path comes this many type sizes near it (a plot's point lies
// on its curve, an arrow's head on its shaft).
constexpr double kClearance = 0.3;
// A list's bullets, of one size, stand one under another; it takes this many of them.
constexpr std::ptrdiff_t kLeastItems = 2;

bool alone(const Shape& s, double size, std::span<const std::array<double, 4>> painted) {
    const double m = kClearance * size;
    return std::ranges::none_of(painted, [&](const std::array<double, 4>& b) {
        const bool same = b[0] == s.x0 && b[1] == s.y0 && b[2] == s.x1 && b[3] == s.y1;
        return !same && b[0] < s.x1 + m && b[2] > s.x0 - m && b[1] < s.y1 + m && b[3] > s.y0 - m;
    });
}

bool lined_up(const Shape& a, const Shape& b) {
    const double w = a.x1 - a.x0, h = a.y1 - a.y0;
    const double tolerance = 0.1 * std::max(w, h);
    return std::abs(a.x0 - b.x0) <= tolerance && std::abs(b.x1 - b.x0 - w) <= tolerance &&
           std::abs(b.y1 - b.y0 - h) <= tolerance;
}

// The bullet run that `shape` gives the line whose first run is `first`.
TextRun bullet(const Shape& shape, TextRun& first, double y0, double y1) {
    TextRun run;
    run.text = "\u2022 ";
    run.x0 = shape.x0;
    run.x1 = shape.x1;
    run.y0 = y0;
    run.y1 = y1;
    run.font_size = first.font_size;
    run.color = first.color;
    run.typeface = first.typeface;
    run.line = first.line;
    first.item_text = first.x0;  // the item's text starts after the bullet
    return run;
}

}  // namespace

void add_drawn_list_markers(std::vector<TextRun>& runs,
                            std::span<const std::array<double, 4>> painted) {
    if (painted.size() > kMostMarkerPaths) return;
    double largest = 0;
    for (const TextRun& run : runs)
        if (std::isfinite(run.font_size)) largest = std::max(largest, run.font_size);
    std::vector<Shape> shapes;
    for (const auto& b : painted) {
        const Shape s{b[0], b[1], b[2], b[3]};
        if (s.x1 - s.x0 <= kLargestMarker * largest && s.y1 - s.y0 <= kLargestMarker * largest)
            shapes.push_back(s);
    }
    if (shapes.empty()) return;
    std::sort(shapes.begin(), shapes.end(),
              [](const Shape& a, const Shape& b) { return a.middle() < b.middle(); });
    struct Found {
        std::size_t run;  // the line's first
        Shape shape;
        double y0, y1;  // the line's
    };
    std::vector<Found> found;
    for (std::size_t i = 0; i < runs.size();) {
        std::size_t end = i + 1;
        double y0 = runs[i].y0, y1 = runs[i].y1;
        while (end < runs.size() && runs[end].line == runs[i].line) {
            y0 = std::min(y0, runs[end].y0);
            y1 = std::max(y1, runs[end].y1);
            ++end;
        }
        const TextRun& first = runs[i];
        if (first.line != 0 && first.angle == 0 && y1 > y0) {
            auto at = std::lower_bound(shapes.begin(), shapes.end(), y0,
                                       [](const Shape& s, double y) { return s.middle() < y; });
            for (; at != shapes.end() && at->middle() <= y1; ++at) {
                if (marks(*at, first, y0, y1) && alone(*at, first.font_size, painted)) {
                    found.push_back({i, *at, y0, y1});
                    break;
                }
            }
        }
        i = end;
    }
    // A list has items: a dot before a single line is a plot's point or an ornament.
    std::vector<bool> listed(runs.size(), false);
    for (const Found& f : found)
        listed[f.run] = std::ranges::count_if(found, [&](const Found& other) {
                            return lined_up(f.shape, other.shape);
                        }) >= kLeastItems;
    std::vector<TextRun> out;
    out.reserve(runs.size() + found.size());
    auto next = found.begin();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (next != found.end() && next->run == i) {
            if (listed[i]) out.push_back(bullet(next->shape, runs[i], next->y0, next->y1));
            ++next;
        }
        out.push_back(std::move(runs[i]));
    }
    runs = std::move(out);
}

}  // namespace folionix::engine::office

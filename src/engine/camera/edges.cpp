/*
 * Corners come out of a one-way chain of functions: the picture is averaged into a grey grid,
 * smoothed twice, turned into edge cells that carry a gradient, and those cells vote for lines.
 * The lines are crossed two by two, and each resulting quadrilateral is scored by its area and by
 * how well edge cells follow its sides. From the grid until the last step of detect_page_corners
 * all positions are in grid cells, whole numbers meaning cell centres. Nothing is kept between
 * calls except a constant table of sines and cosines.
 */
#include "engine/camera/edges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "geom/order_quad.hpp"

namespace folionix::engine::camera_edges {
namespace {

constexpr std::uint32_t kGridSide = 400;
constexpr float kPi = 3.1415927f;
// About 20 degrees, in radians. Angle differences are folded into 0 to pi, so a good match lies
// near either end of that range and needs a bound at each.
constexpr float kParallel = 0.35f;
constexpr float kAntiParallel = 2.7915928f;  // pi - 0.35

// The angle is that of the gradient, in radians, pointing from dark to light and so at right
// angles to the edge itself.
struct EdgeCell {
    bool is_edge = false;
    float magnitude = 0;
    float angle = 0;
};

// The points where x cos(theta) + y sin(theta) = rho, with theta in radians from 0 to below pi.
// Theta 0 is a vertical line and pi/2 a horizontal one; rho is in cells and can be negative.
struct HoughLine {
    double theta = 0;
    double rho = 0;
};

struct Grid {
    std::vector<EdgeCell> cells;
    std::int64_t cols = 0, rows = 0;

    // Null outside the grid, so a caller that probes neighbours must test the result; loops that
    // stay within cols and rows dereference it directly.
    const EdgeCell* at(std::int64_t x, std::int64_t y) const {
        if (x < 0 || y < 0 || x >= cols || y >= rows) return nullptr;
        return &cells[static_cast<std::size_t>(y * cols + x)];
    }
};

// Positions outside the image read the nearest border sample. The image must hold at least one
// sample, or the upper clamp bound would fall below the lower one.
float sample(const GrayImage& g, std::int64_t x, std::int64_t y) {
    x = std::clamp<std::int64_t>(x, 0, std::int64_t{g.width} - 1);
    y = std::clamp<std::int64_t>(y, 0, std::int64_t{g.height} - 1);
    return g.samples[static_cast<std::size_t>(y * g.width + x)];
}

GrayImage grey_grid(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t n = std::max(width, height);
    // The block side is rounded up so that the longer side fits the grid: 4000 x 3000 gives s = 10
    // and a 400 x 300 grid, 1000 pixels give s = 3 and 334 cells. Small pictures keep s = 1.
    const std::uint32_t s = std::max<std::uint32_t>((n + kGridSide - 1) / kGridSide, 1);
    GrayImage grid;
    grid.width = (width + s - 1) / s;
    grid.height = (height + s - 1) / s;
    grid.samples.assign(std::size_t{grid.width} * grid.height, 0);
    for (std::uint32_t cy = 0; cy < grid.height; ++cy)
        for (std::uint32_t cx = 0; cx < grid.width; ++cx) {
            float sum = 0;
            std::uint32_t count = 0;
            for (std::uint32_t y = cy * s; y < std::min((cy + 1) * s, height); ++y)
                for (std::uint32_t x = cx * s; x < std::min((cx + 1) * s, width); ++x, ++count) {
                    const std::uint8_t* p = &rgba[(std::size_t{y} * width + x) * 4];
                    // The colours are premultiplied, so adding 255 - alpha lays the pixel over
                    // white; a fully transparent pixel counts as white paper, not as black.
                    const float a = 255.0f - p[3];
                    sum += 0.299f * (p[0] + a) + 0.587f * (p[1] + a) + 0.114f * (p[2] + a);
                }
            // Blocks at the right and lower border can be cut short, so the sum is divided by the
            // pixels really added and not by s * s.
            grid.samples[std::size_t{cy} * grid.width + cx] = count ? sum / static_cast<float>(count) : 255;
        }
    return grid;
}

// Sobel gradients give every cell a strength and direction, then only cells that are strong enough
// and not weaker than their two neighbours across the edge are marked. This thins a blurred border
// to a narrow ridge.
Grid edge_cells(const GrayImage& g) {
    Grid grid;
    grid.cols = g.width;
    grid.rows = g.height;
    grid.cells.resize(g.samples.size());
    std::vector<float> finite;
    for (std::int64_t y = 0; y < grid.rows; ++y)
        for (std::int64_t x = 0; x < grid.cols; ++x) {
            const auto v = [&](int dx, int dy) { return sample(g, x + dx, y + dy); };
            const float gx = (v(1, -1) + 2 * v(1, 0) + v(1, 1)) - (v(-1, -1) + 2 * v(-1, 0) + v(-1, 1));
            const float gy = (v(-1, 1) + 2 * v(0, 1) + v(1, 1)) - (v(-1, -1) + 2 * v(0, -1) + v(1, -1));
            EdgeCell& cell = grid.cells[static_cast<std::size_t>(y * grid.cols + x)];
            cell.magnitude = std::hypot(gx, gy);
            cell.angle = std::atan2(gy, gx);
            if (std::isfinite(cell.magnitude)) finite.push_back(cell.magnitude);
        }
    float threshold = 24;
    if (!finite.empty()) {
        std::sort(finite.begin(), finite.end());
        // A quarter of the 98th percentile adapts to the picture's contrast without following a
        // few extreme cells. A percentile of 400 gives a threshold of 100; one of 60 would give 15
        // and is raised to 24, so faint texture on a flat picture stays out.
        threshold = std::max(finite[98 * finite.size() / 100] * 0.25f, 24.0f);
    }
    std::vector<bool> edge(grid.cells.size(), false);
    // The two outermost cells on each side are never edges, as values there lean on repeated
    // border samples. A grid under five cells wide or high therefore yields no edges.
    for (std::int64_t y = 2; y < grid.rows - 2; ++y)
        for (std::int64_t x = 2; x < grid.cols - 2; ++x) {
            const EdgeCell& cell = *grid.at(x, y);
            // Written as a negation so that a NaN magnitude is skipped too.
            if (!(cell.magnitude >= threshold)) continue;
            // Rounding the cosine and sine gives the step to the neighbour the gradient points at:
            // 20 degrees gives (1, 0), 45 degrees gives (1, 1).
            const auto dx = static_cast<std::int64_t>(std::round(std::cos(cell.angle)));
            const auto dy = static_cast<std::int64_t>(std::round(std::sin(cell.angle)));
            const EdgeCell* ahead = grid.at(x + dx, y + dy);
            const EdgeCell* behind = grid.at(x - dx, y - dy);
            // Equal neighbours do not suppress each other, so a ridge two cells wide with the same
            // strength stays whole instead of vanishing.
            if (cell.magnitude >= (ahead ? ahead->magnitude : 0) &&
                cell.magnitude >= (behind ? behind->magnitude : 0))
                edge[static_cast<std::size_t>(y * grid.cols + x)] = true;
        }
    for (std::size_t i = 0; i < edge.size(); ++i) grid.cells[i].is_edge = edge[i];
    return grid;
}

struct Table {
    std::array<double, 180> cos{}, sin{};
    Table() {
        for (int d = 0; d < 180; ++d) {
            cos[d] = std::cos(d * std::numbers::pi / 180);
            sin[d] = std::sin(d * std::numbers::pi / 180);
        }
    }
};

// Votes are held in one row per degree and one column per whole rho. Peaks are then taken
// strongest first, so the returned lines are ordered by falling votes.
std::vector<HoughLine> hough_lines(const Grid& grid) {
    static const Table table;
    // The grid's diagonal rounded up, which bounds the size of any rho. Column r stands for rho 0:
    // a 400 x 300 grid has r = 500 and 1001 columns per degree.
    const auto r = static_cast<std::int64_t>(
        std::ceil(std::sqrt(static_cast<double>(grid.cols * grid.cols + grid.rows * grid.rows))));
    const std::int64_t width = 2 * r + 1;
    std::vector<float> votes(static_cast<std::size_t>(180 * width), 0);
    for (std::int64_t y = 0; y < grid.rows; ++y)
        for (std::int64_t x = 0; x < grid.cols; ++x) {
            const EdgeCell& cell = *grid.at(x, y);
            if (!cell.is_edge) continue;
            // Opposite gradients belong to the same line direction, so the angle is folded into 0
            // to 180: -90 becomes 90.
            float degrees = std::fmod(cell.angle * 180.0f / kPi, 180.0f);
            if (degrees < 0) degrees += 180;
            const auto t = static_cast<std::int64_t>(std::round(degrees));
            // A gradient on a coarse grid gives only a rough direction, so the cell votes for 13
            // angles around it, weighted by its strength.
            for (std::int64_t d = t - 6; d <= t + 6; ++d) {
                // Wraps past either end, -3 becoming 177 and 180 becoming 0. Rho is computed from
                // the wrapped angle, so its sign fits the row voted in.
                const std::int64_t theta = ((d % 180) + 180) % 180;
                const auto rho = static_cast<std::int64_t>(
                    std::round(x * table.cos[theta] + y * table.sin[theta]));
                if (rho + r < 0) continue;
                const std::int64_t index = theta * width + rho + r;
                if (index < static_cast<std::int64_t>(votes.size()))
                    votes[static_cast<std::size_t>(index)] += cell.magnitude;
            }
        }
    const float most = votes.empty() ? 0 : *std::max_element(votes.begin(), votes.end());
    std::vector<HoughLine> lines;
    while (lines.size() < 24) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < votes.size(); ++i)
            if (votes[i] >= votes[best]) best = i;
        const float value = votes[best];
        // Ends on an all-zero table, as when there are no edges, and once the rest falls below 8
        // percent of the strongest line.
        if (!(value > 0) || value < 0.08f * most) break;
        const auto theta = static_cast<std::int64_t>(best) / width;
        const auto column = static_cast<std::int64_t>(best) % width;
        lines.push_back({theta * std::numbers::pi / 180, static_cast<double>(column - r)});
        // Clears the peak's surroundings, six degrees and six cells each way, or the next rounds
        // would return near copies of the same line.
        for (std::int64_t d = theta - 6; d <= theta + 6; ++d) {
            std::int64_t row = d, c = column;
            // Beyond either end of the angle range the same line appears turned by 180 degrees
            // with rho negated. With r = 500, a peak at 2 degrees in column 620 (rho 120)
            // continues at 179 degrees around column 380 (rho -120).
            if (d < 0 || d > 179) {
                row = d < 0 ? d + 180 : d - 180;
                c = 2 * r - column;
            }
            for (std::int64_t cc = c - 6; cc <= c + 6; ++cc)
                if (cc >= 0 && cc <= 2 * r) votes[static_cast<std::size_t>(row * width + cc)] = 0;
        }
    }
    return lines;
}

// Solves the two line equations by Cramer's rule. The determinant is the sine of the angle between
// the lines, so nearly parallel ones give none instead of a far-off point.
std::optional<geom::Point> intersect(const HoughLine& a, const HoughLine& b) {
    const double det = std::cos(a.theta) * std::sin(b.theta) - std::sin(a.theta) * std::cos(b.theta);
    if (std::fabs(det) < 1e-6) return std::nullopt;
    const double x = (std::sin(b.theta) * a.rho - std::sin(a.theta) * b.rho) / det;
    const double y = (std::cos(a.theta) * b.rho - std::cos(b.theta) * a.rho) / det;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return geom::Point{x, y};
}

// Edge angle against a side's normal, both directions counting.
float angle_difference(float edge, float normal) {
    // A difference of 0.1 and one of 0.1 - pi both give 0.1, while -0.1 gives about 3.04; this is
    // why callers accept both small and large results.
    float diff = std::fmod(edge - normal, kPi);
    if (diff < 0) diff += kPi;
    return diff;
}

// The share, 0 to 1, of points along the side that have an edge cell close by whose gradient runs
// across the side. The direction test keeps text or texture that merely crosses the side from
// counting.
double side_support(const Grid& grid, geom::Point a, geom::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < 1) return 0;
    const double ux = dx / len, uy = dy / len;
    const auto normal = static_cast<float>(std::atan2(ux, -uy));
    // About one point for every two cells: a side of 300 cells is tested at 150 points.
    const auto n = static_cast<int>(std::clamp(len / 2, 8.0, 200.0));
    int supported = 0;
    for (int j = 0; j < n; ++j) {
        // Points cover the middle 90 percent only, since edges near a corner are blurred into the
        // other side. With n = 10 they run from 0.095 to 0.905.
        const double t = (j + 0.5) * 0.9 / n + 0.05;
        const double sx = a.x + dx * t, sy = a.y + dy * t;
        // Looks up to two cells to either side, as a voted line is only roughly placed; the first
        // match ends the search so a point counts once.
        for (int off : {2, 1, 0, -1, -2}) {
            const auto cx = static_cast<std::int64_t>(std::round(sx + off * uy));
            const auto cy = static_cast<std::int64_t>(std::round(sy - off * ux));
            const EdgeCell* cell = grid.at(cx, cy);
            if (!cell || !cell->is_edge) continue;
            const float diff = angle_difference(cell->angle, normal);
            if (diff < kParallel || diff > kAntiParallel) {
                ++supported;
                break;
            }
        }
    }
    return static_cast<double>(supported) / n;
}

// The shoelace formula, which needs the corners in order around the outline; the absolute value
// makes the direction of travel irrelevant.
double quad_area(const geom::Quad& q) {
    double sum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const geom::Point& p = q[i];
        const geom::Point& r = q[(i + 1) % 4];
        sum += p.x * r.y - r.x * p.y;
    }
    return std::fabs(sum) / 2;
}

struct FittedLine {
    geom::Point point, direction;
};

// Each side refitted to its edge cells; none abandons the refinement.
std::optional<geom::Quad> refine(const Grid& grid, const geom::Quad& q) {
    // Entry k is the side from corner k to corner k + 1, the last one leading back to corner 0.
    std::array<FittedLine, 4> lines{};
    for (std::size_t k = 0; k < 4; ++k) {
        const geom::Point a = q[k], b = q[(k + 1) % 4];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < 4) return std::nullopt;
        const double ux = dx / len, uy = dy / len;
        const auto normal = static_cast<float>(std::atan2(ux, -uy));
        // The search box reaches three cells beyond the side and is clamped to the grid, so every
        // lookup below finds a cell.
        const auto x_lo = static_cast<std::int64_t>(std::max(std::floor(std::min(a.x, b.x)) - 3, 0.0));
        const auto x_hi = static_cast<std::int64_t>(
            std::min(std::ceil(std::max(a.x, b.x)) + 3, static_cast<double>(grid.cols - 1)));
        const auto y_lo = static_cast<std::int64_t>(std::max(std::floor(std::min(a.y, b.y)) - 3, 0.0));
        const auto y_hi = static_cast<std::int64_t>(
            std::min(std::ceil(std::max(a.y, b.y)) + 3, static_cast<double>(grid.rows - 1)));
        std::vector<geom::Point> cells;
        for (std::int64_t y = y_lo; y <= y_hi; ++y)
            for (std::int64_t x = x_lo; x <= x_hi; ++x) {
                const EdgeCell& cell = *grid.at(x, y);
                if (!cell.is_edge) continue;
                const float diff = angle_difference(cell.angle, normal);
                if (!(diff <= kParallel || diff >= kAntiParallel)) continue;
                // The cross product with the unit direction is the distance from the side's line;
                // cells over three away belong to something else.
                if (std::fabs((y - a.y) * ux - (x - a.x) * uy) > 3) continue;
                const double along = ((x - a.x) * ux + (y - a.y) * uy) / len;
                if (along < 0.05 || along > 0.95) continue;
                cells.push_back({static_cast<double>(x), static_cast<double>(y)});
            }
        // Too few cells would let stray ones swing the fitted line.
        if (cells.size() < 10) return std::nullopt;
        geom::Point mean{};
        for (const geom::Point& c : cells) mean = {mean.x + c.x, mean.y + c.y};
        mean = {mean.x / cells.size(), mean.y / cells.size()};
        double sxx = 0, sxy = 0, syy = 0;
        for (const geom::Point& c : cells) {
            sxx += (c.x - mean.x) * (c.x - mean.x);
            sxy += (c.x - mean.x) * (c.y - mean.y);
            syy += (c.y - mean.y) * (c.y - mean.y);
        }
        // The main axis of the cells' scatter, which minimises distances at right angles to the
        // line. It also handles upright sides: with sxx = sxy = 0 the result is pi/2, where a fit
        // of y against x would have no slope.
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        lines[k] = {mean, {std::cos(angle), std::sin(angle)}};
    }
    geom::Quad refined{};
    for (std::size_t k = 0; k < 4; ++k) {
        // Corner k is where side k - 1 meets side k, so corner 0 comes from sides 3 and 0.
        const FittedLine& la = lines[(k + 3) % 4];
        const FittedLine& lb = lines[k];
        const double det = la.direction.x * lb.direction.y - la.direction.y * lb.direction.x;
        if (std::fabs(det) < 1e-6) return std::nullopt;
        const double t = ((lb.point.x - la.point.x) * lb.direction.y -
                          (lb.point.y - la.point.y) * lb.direction.x) / det;
        const geom::Point p{la.point.x + t * la.direction.x, la.point.y + t * la.direction.y};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        // A corner that moves more than six cells means a side was fitted to another edge, so the
        // whole refinement is dropped.
        if (std::hypot(p.x - q[k].x, p.y - q[k].y) > 6) return std::nullopt;
        refined[k] = p;
    }
    return geom::order_quad(refined);
}

}  // namespace

GrayImage smooth_3x3(const GrayImage& image) {
    // Sums read the input and write to a copy, so no sample is built from neighbours already
    // smoothed.
    GrayImage out = image;
    constexpr std::array<std::array<float, 3>, 3> kWeights = {{{1, 2, 1}, {2, 4, 2}, {1, 2, 1}}};
    for (std::int64_t y = 0; y < image.height; ++y)
        for (std::int64_t x = 0; x < image.width; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) sum += kWeights[dy + 1][dx + 1] * sample(image, x + dx, y + dy);
            // The weights add up to 16, so an even area keeps its level.
            out.samples[static_cast<std::size_t>(y * image.width + x)] = sum * 0.0625f;
        }
    return out;
}

std::optional<camera::Corners> detect_page_corners(std::span<const std::uint8_t> rgba,
                                                   std::uint32_t width, std::uint32_t height) {
    if (width < 16 || height < 16) return std::nullopt;
    const std::uint64_t area = std::uint64_t{width} * height;
    // The bound on the area is tested first because it keeps area * 4 from wrapping around.
    if (area >= (std::uint64_t{1} << 62) || rgba.size() != area * 4) return std::nullopt;
    const GrayImage grey = smooth_3x3(smooth_3x3(grey_grid(rgba, width, height)));
    const Grid grid = edge_cells(grey);
    const std::vector<HoughLine> lines = hough_lines(grid);
    // Theta is the angle of the normal, so 45 to 135 degrees means a line closer to horizontal.
    std::vector<HoughLine> across, down;
    for (const HoughLine& line : lines)
        (std::fabs(line.theta * 180 / std::numbers::pi - 90) <= 45 ? across : down).push_back(line);
    const double cols = static_cast<double>(grid.cols), rows = static_cast<double>(grid.rows);
    std::optional<geom::Quad> best;
    double best_score = 0;
    // Each pair is tried once. With at most 24 lines the worst split, 12 and 12, gives 66 x 66 =
    // 4356 quadrilaterals.
    for (std::size_t a = 0; a < across.size(); ++a)
        for (std::size_t b = a + 1; b < across.size(); ++b)
            for (std::size_t c = 0; c < down.size(); ++c)
                for (std::size_t d = c + 1; d < down.size(); ++d) {
                    const auto p0 = intersect(across[a], down[c]), p1 = intersect(across[a], down[d]);
                    const auto p2 = intersect(across[b], down[d]), p3 = intersect(across[b], down[c]);
                    if (!p0 || !p1 || !p2 || !p3) continue;
                    const auto quad = geom::order_quad({*p0, *p1, *p2, *p3});
                    if (!quad) continue;
                    // Corners may lie up to 2 percent outside, -8 to 408 on a 400-cell side, so a
                    // sheet that just leaves the picture is still found.
                    const bool inside = std::ranges::all_of(*quad, [&](const geom::Point& p) {
                        return p.x >= -0.02 * cols && p.x <= 1.02 * cols && p.y >= -0.02 * rows &&
                               p.y <= 1.02 * rows;
                    });
                    if (!inside) continue;
                    const double quad_size = quad_area(*quad);
                    if (quad_size < 0.12 * cols * rows) continue;
                    double sum = 0;
                    bool outlined = true;
                    // One side under 0.55 rules the quadrilateral out, however good the others
                    // are.
                    for (std::size_t k = 0; k < 4 && outlined; ++k) {
                        const double support = side_support(grid, (*quad)[k], (*quad)[(k + 1) % 4]);
                        outlined = support >= 0.55;
                        sum += support;
                    }
                    if (!outlined) continue;
                    const double m = sum / 4;
                    // Squaring the support lets a well outlined sheet beat a larger, vaguer shape:
                    // 60000 cells at 0.9 score 48600, 80000 at 0.75 only 45000.
                    const double score = quad_size * m * m;
                    if (!best || score > best_score) {
                        best = quad;
                        best_score = score;
                    }
                }
    if (!best) return std::nullopt;
    // If refitting fails, the quadrilateral from the voted lines is used as it is.
    if (auto refined = refine(grid, *best)) best = refined;
    // Back to pixels, the half cell turning a cell's index into its centre: at k = 10, cell 0 lies
    // at pixel 5.
    const double k = static_cast<double>(std::max(width, height)) / std::max(cols, rows);
    camera::Corners corners{};
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = {((*best)[i].x + 0.5) * k, ((*best)[i].y + 0.5) * k};
    return corners;
}

}  // namespace folionix::engine::camera_edges

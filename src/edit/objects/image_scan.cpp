/*
 * Follows the matrix, path and clip of PDF content one operation at a time, and holds the geometry
 * for boxes and hit tests on the result. path_op maps points to page space as they arrive and
 * collects them; the operator that ends the path turns a pending W or W* into a smaller clip box
 * and one more clip path, then drops the path. As the state builds up step by step, operations
 * must be fed in content order with none left out. path_bounds and intersect_rect keep the clip
 * box, while path_contains tests the real outline.
 */
#include "edit/objects/image_scan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace folionix::edit {
namespace {

constexpr double kScanCoordinateLimit = 1e12;
constexpr std::size_t kScanPathElements = 16384;
constexpr std::size_t kScanSavedStates = 4096;
constexpr std::size_t kScanClipPaths = 256;
// Curves are cut into this many lines for the inside test: far finer than a pointer can aim.
constexpr int kCurveSteps = 32;

bool scan_op_in(std::string_view op, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), op) != names.end();
}

// The last `count` operands as numbers; none when there are fewer or one is not a number.
template <std::size_t N>
std::optional<std::array<double, N>> last_numbers(const std::vector<cos::Object>& operands) {
    if (operands.size() < N)
        return std::nullopt;
    std::array<double, N> values{};
    // Surplus operands in front are ignored: for N = 2 and the operands 1 2 3, `first` is 1 and
    // the values are 2 and 3.
    const std::size_t first = operands.size() - N;
    for (std::size_t i = 0; i < N; ++i) {
        const auto n = operands[first + i].as_number();
        if (!n)
            return std::nullopt;
        values[i] = *n;
    }
    return values;
}

bool coordinates_usable(const content::Operation& op) {
    // Only operators whose operands enter the geometry are checked; others may carry any number.
    if (!scan_op_in(op.op, {"c", "l", "m", "v", "y", "re", "cm"}))
        return true;
    return std::all_of(op.operands.begin(), op.operands.end(), [](const cos::Object& operand) {
        const auto n = operand.as_number();
        // An operand that is not a number passes here; last_numbers later finds it and the
        // operation is ignored instead of failing the scan.
        return !n || (std::isfinite(*n) && std::fabs(*n) <= kScanCoordinateLimit);
    });
}

PathElement element(PathElement::Kind kind, geom::Point p1 = {}, geom::Point p2 = {},
                    geom::Point p3 = {}) {
    return PathElement{kind, p1, p2, p3};
}

// The end of the last element, already in page space. `v` needs it because its first control point
// is the current point.
std::optional<geom::Point> current_point(const Path& path) {
    if (path.empty())
        return std::nullopt;
    const PathElement& last = path.back();
    switch (last.kind) {
        case PathElement::Kind::MoveTo:
        case PathElement::Kind::LineTo:
            return last.p1;
        case PathElement::Kind::CurveTo:
            return last.p3;
        case PathElement::Kind::Close:
            return std::nullopt;
    }
    return std::nullopt;
}

geom::Point bezier(geom::Point p0, geom::Point p1, geom::Point p2, geom::Point p3, double t) {
    // The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8; at t = 1 the result
    // is exactly p3.
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The parameters in (0, 1) where one coordinate of a cubic turns.
std::vector<double> turning_points(double p0, double p1, double p2, double p3) {
    // a, b and c are the coefficients of the derivative divided by 3, a*t^2 + b*t + c. For 0, 1,
    // 1, 0 they are 0, -2 and 1, so the coordinate turns at t = 0.5, where it is 0.75.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    std::vector<double> roots;
    // With a near zero the equation is linear, and dividing by 2a would give huge or undefined
    // roots.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            roots.push_back(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double s = std::sqrt(disc);
            roots.push_back((-b + s) / (2 * a));
            roots.push_back((-b - s) / (2 * a));
        }
    }
    // The ends are left out because path_bounds adds them itself; the negated test also drops NaN.
    std::erase_if(roots, [](double t) { return !(t > 0 && t < 1); });
    return roots;
}

// Calls `edge` for every line of the path's outline, each subpath closed, curves flattened.
template <typename Edge>
void for_each_edge(const Path& path, Edge&& edge) {
    std::optional<geom::Point> start, at;
    // Runs at a Close, before each MoveTo and at the end, since filling treats open subpaths as
    // closed. Afterwards `at` is back at the start, where a segment following the Close continues.
    const auto close = [&] {
        if (start && at && !(*start == *at))
            edge(*at, *start);
        at = start;
    };
    for (const PathElement& e : path) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo:
                close();
                start = at = e.p1;
                break;
            case PathElement::Kind::LineTo:
                // Without a current point the segment starts at its own first point. The edge is
                // then of zero length and never counts as a crossing.
                if (!at)
                    start = at = e.p1;
                edge(*at, e.p1);
                at = e.p1;
                break;
            case PathElement::Kind::CurveTo: {
                if (!at)
                    start = at = e.p1;
                geom::Point previous = *at;
                for (int i = 1; i <= kCurveSteps; ++i) {
                    // `at` must stay at the curve's start for the whole loop, as each step is
                    // computed from the full curve; only `previous` moves on.
                    const geom::Point next =
                        bezier(*at, e.p1, e.p2, e.p3, static_cast<double>(i) / kCurveSteps);
                    edge(previous, next);
                    previous = next;
                }
                at = e.p3;
                break;
            }
            case PathElement::Kind::Close:
                close();
                break;
        }
    }
    close();
}

}  // namespace

bool path_contains(const Path& path, FillRule rule, geom::Point point) {
    int winding = 0;
    // Counts the edges crossed by a ray from the point to the right, +1 going up and -1 going
    // down. For the square 0 to 10 drawn counterclockwise and the point (5, 5), only the right
    // edge counts: its cross product is 50, so winding is 1.
    for_each_edge(path, [&](geom::Point a, geom::Point b) {
        // One end is compared with <= and the other with >, so a corner shared by two edges at the
        // point's height is not counted twice and a horizontal edge never counts.
        if (a.y <= point.y) {
            if (b.y > point.y && (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y) > 0)
                ++winding;
        } else if (b.y <= point.y &&
                   (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y) < 0) {
            --winding;
        }
    });
    // Each crossing changes winding by one, so its parity is that of the crossing count. Inside
    // two nested squares of the same direction winding is 2: inside by NonZero, outside by
    // EvenOdd.
    return rule == FillRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
}

std::optional<geom::Rect> path_bounds(const Path& path) {
    std::optional<geom::Rect> box;
    const auto add = [&box](geom::Point p) {
        box = box ? geom::Rect{std::min(box->x0, p.x), std::min(box->y0, p.y),
                               std::max(box->x1, p.x), std::max(box->y1, p.y)}
                  : geom::Rect{p.x, p.y, p.x, p.y};
    };
    std::optional<geom::Point> at;
    for (const PathElement& e : path) {
        switch (e.kind) {
            case PathElement::Kind::MoveTo:
            case PathElement::Kind::LineTo:
                add(e.p1);
                at = e.p1;
                break;
            case PathElement::Kind::CurveTo: {
                const geom::Point from = at.value_or(e.p1);
                add(from);
                add(e.p3);
                // Control points are not added, as the curve may stay short of them: y values 0,
                // 1, 1, 0 reach only 0.75. The ends and the turning points of each axis give the
                // true extent.
                for (double t : turning_points(from.x, e.p1.x, e.p2.x, e.p3.x))
                    add(bezier(from, e.p1, e.p2, e.p3, t));
                for (double t : turning_points(from.y, e.p1.y, e.p2.y, e.p3.y))
                    add(bezier(from, e.p1, e.p2, e.p3, t));
                at = e.p3;
                break;
            }
            case PathElement::Kind::Close:
                break;
        }
    }
    return box;
}

std::optional<geom::Rect> intersect_rect(const geom::Rect& a, const geom::Rect& b) {
    // A NaN in `a` is not replaced; it carries through to the finite test below, which returns
    // none.
    const auto pick = [](double mine, double theirs, bool larger) {
        if (std::isnan(theirs))
            return mine;
        return larger ? std::max(mine, theirs) : std::min(mine, theirs);
    };
    // The larger of the lower edges and the smaller of the upper ones: 0, 0, 100, 100 with 50,
    // -10, 150, 40 gives 50, 0, 100, 40. Rectangles that only touch give none.
    const geom::Rect r{pick(a.x0, b.x0, true), pick(a.y0, b.y0, true), pick(a.x1, b.x1, false),
                       pick(a.y1, b.y1, false)};
    if (!std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) ||
        !std::isfinite(r.y1) || !(r.x1 > r.x0) || !(r.y1 > r.y0))
        return std::nullopt;
    return r;
}

Result<void> ImageScan::path_op(const content::Operation& op) {
    // Both checks come before any change, so a refused operation leaves the scan as it was.
    if (!coordinates_usable(op))
        return std::unexpected(Error::message("the image path contains invalid coordinates"));
    // Sizes are tested before the operation is applied, so a list may pass its limit by what one
    // operation adds, five elements for `re`; the next operation then fails, whatever it is.
    if (path.size() > kScanPathElements || saved_states.size() > kScanSavedStates ||
        clip_paths.size() > kScanClipPaths)
        return std::unexpected(
            Error::message("the image clip or graphics state exceeds its complexity budget"));

    // Points are mapped with the matrix in force when they are given, so a later cm does not move
    // a path already begun.
    const auto at = [this](double x, double y) { return ctm.transform_point({x, y}); };
    const std::string_view name = op.op;
    if (name == "q") {
        // The path and the pending clip are not saved, as they are no part of the graphics state.
        // Copying the clip list copies only shared pointers to the paths.
        saved_states.push_back(Saved{clip_paths, ctm, clip_rect, compositing});
    } else if (name == "Q") {
        // A Q without a matching q is ignored.
        if (!saved_states.empty()) {
            Saved& top = saved_states.back();
            clip_paths = std::move(top.clip_paths);
            ctm = top.ctm;
            clip_rect = top.clip_rect;
            compositing = top.compositing;
            saved_states.pop_back();
        }
    } else if (name == "cm") {
        // The new matrix goes first and the old one second: a shift by (10, 0) under a scale of 2
        // puts the new origin at x = 20.
        if (const auto v = last_numbers<6>(op.operands))
            ctm = geom::Matrix::concat(
                geom::Matrix{(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]}, ctm);
    } else if (name == "m" || name == "l") {
        if (const auto v = last_numbers<2>(op.operands))
            path.push_back(
                element(name == "m" ? PathElement::Kind::MoveTo : PathElement::Kind::LineTo,
                        at((*v)[0], (*v)[1])));
    } else if (name == "c") {
        if (const auto v = last_numbers<6>(op.operands))
            path.push_back(element(PathElement::Kind::CurveTo, at((*v)[0], (*v)[1]),
                                   at((*v)[2], (*v)[3]), at((*v)[4], (*v)[5])));
    } else if (name == "v") {
        const auto v = last_numbers<4>(op.operands);
        if (const auto from = current_point(path); v && from)
            path.push_back(element(PathElement::Kind::CurveTo, *from, at((*v)[0], (*v)[1]),
                                   at((*v)[2], (*v)[3])));
    } else if (name == "y") {
        if (const auto v = last_numbers<4>(op.operands)) {
            // The end point also serves as the second control point.
            const geom::Point end = at((*v)[2], (*v)[3]);
            path.push_back(element(PathElement::Kind::CurveTo, at((*v)[0], (*v)[1]), end, end));
        }
    } else if (name == "h") {
        path.push_back(element(PathElement::Kind::Close));
    } else if (name == "re") {
        if (const auto v = last_numbers<4>(op.operands)) {
            const auto [x, y, w, h] = *v;
            // The corners are mapped one by one, so under a turned matrix the path is the real
            // slanted shape and not its box. Negative widths and heights need no special case.
            path.push_back(element(PathElement::Kind::MoveTo, at(x, y)));
            path.push_back(element(PathElement::Kind::LineTo, at(x + w, y)));
            path.push_back(element(PathElement::Kind::LineTo, at(x + w, y + h)));
            path.push_back(element(PathElement::Kind::LineTo, at(x, y + h)));
            path.push_back(element(PathElement::Kind::Close));
        }
    } else if (name == "W") {
        // W only marks the path; the clip changes at the operator that ends it, so this path is
        // still painted under the old clip.
        pending_clip = FillRule::NonZero;
    } else if (name == "W*") {
        pending_clip = FillRule::EvenOdd;
    } else if (scan_op_in(name, {"B", "B*", "b", "b*", "F", "f", "f*", "n", "S", "s"})) {
        if (pending_clip) {
            // The box must be taken before the path is moved into the clip list below.
            const auto box = path_bounds(path);
            // With no points or no overlap the clip box becomes a zero rectangle. Every later
            // intersection with it gives none, so nothing drawn after it is visible until a Q
            // restores a wider box.
            clip_rect = (box ? intersect_rect(clip_rect, *box) : std::nullopt)
                            .value_or(geom::Rect{0, 0, 0, 0});
            clip_paths.push_back(
                ClipPath{std::make_shared<const Path>(std::move(path)), *pending_clip});
        }
        // Needed in both cases: to discard a path that set no clip, and to bring the moved-from
        // vector back to a known empty state.
        path.clear();
        pending_clip.reset();
    }
    return {};
}

std::optional<std::pair<std::size_t, std::size_t>> find_clip_path(
    const std::vector<content::Operation>& operations, std::size_t index) {
    std::size_t i = index + 1;
    std::size_t counted = 0;
    while (i < operations.size() &&
           scan_op_in(operations[i].op, {"c", "h", "l", "m", "v", "y", "re"})) {
        ++counted;
        ++i;
    }
    // W must be followed at once by n; a path that is also painted does not match, nor does a W
    // with no path operation before it.
    if (counted == 0 || i + 1 >= operations.size() || !scan_op_in(operations[i].op, {"W", "W*"}) ||
        operations[i + 1].op != "n")
        return std::nullopt;
    // The end is exclusive: for index 4 with re, W and n at 5, 6 and 7 the range is 5 to 8.
    return std::pair{index + 1, i + 2};
}

bool selection_has_missing_image_op(const std::set<std::size_t>& selected,
                                    const std::vector<content::Operation>& operations) {
    return std::any_of(selected.begin(), selected.end(), [&](std::size_t index) {
        // The range test comes first, so a stale index is reported as missing and never read. An
        // empty selection gives false.
        return index >= operations.size() || operations[index].op != "Do";
    });
}

}  // namespace folionix::edit

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "annot/measure/measure_error.hpp"
#include "cos/document.hpp"
#include "geom/matrix.hpp"
#include "geom/point.hpp"

namespace folionix::annot::measure {

// A drawn straight piece: start and end in the page's default user space.
struct SnapSegment {
    geom::Point start;
    geom::Point end;

    bool operator==(const SnapSegment&) const = default;
};

// What a page draws, as far as measurement vertices snap to it. Nothing is merged: a corner of
// a rectangle is listed once per edge ending there.
struct SnapGeometry {
    std::vector<SnapSegment> segments;
    std::vector<geom::Point> endpoints;  // line ends; first and last control point of curves
    std::vector<geom::Point> midpoints;  // line middles; curves at parameter 1/2
    std::uint64_t unreadable_streams = 0;
    bool truncated = false;  // some limit shortened the collection

    // At least kMaxNearSegments + 1 segments lie within the tolerance of the point, so
    // intersection snapping sees only part of them.
    bool is_crowded(geom::Point point, double tolerance) const;
};

// Limits of one page's collection.
inline constexpr int kMaxSnapDepth = 31;
inline constexpr std::uint64_t kMaxSnapStreams = 4096;
inline constexpr std::uint64_t kMaxSnapContentBytes = 16ull << 20;
inline constexpr std::size_t kMaxSnapSegments = 20000;
inline constexpr std::size_t kMaxSnapPoints = 40000;
inline constexpr std::size_t kMaxSnapSavedMatrices = 256;
inline constexpr std::size_t kMaxPendingClosingLines = 20000;
inline constexpr double kMinSnapSegmentLength = 1e-9;
inline constexpr int kMaxCurveHalvings = 12;
inline constexpr double kCurveFlatness = 0.2;
// Intersection snapping looks at the first this many segments near the point.
inline constexpr std::size_t kMaxNearSegments = 256;

// The lines, rectangle edges and flattened curves the page's content (and the forms it paints)
// strokes or fills, within the limits above. Only a missing page is an error.
MeasureResultOf<SnapGeometry> page_snap_geometry(const cos::Document& document,
                                                 std::size_t page_index);

// The four control points of a "c" operator: the current point, then the operand pairs (x1 y1),
// (x2 y2), (x3 y3) mapped by the matrix.
std::array<geom::Point, 4> curve_points(geom::Point current, const geom::Matrix& matrix,
                                        const std::array<double, 6>& operands);

// The page-space distance from p to the nearest point of segment a-b, and that point.
geom::Point nearest_on_segment(geom::Point p, geom::Point a, geom::Point b);

}  // namespace folionix::annot::measure

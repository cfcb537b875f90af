/*
 * Picks the collected point nearest to a given position, within a tolerance, and separately turns
 * a point to the closest multiple of 45 degrees around an anchor. snap_point offers candidates to
 * a BestSnap in a fixed order: endpoints, midpoints, intersections, and last of all points along a
 * path. That order decides ties, so changing it changes which kind is reported. An empty optional
 * means nothing was close enough, while errors are kept for input out of range.
 */
#include "annot/measure/snapping.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace folionix::annot::measure {
namespace {

// A later candidate must be nearer by more than this, so rounding noise cannot turn a corner from
// an endpoint into an intersection.
constexpr double kSnapTieMargin = 1e-9;

double point_gap(geom::Point a, geom::Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Zero for parallel vectors, which is how the intersection code recognises them.
double cross(geom::Point v, geom::Point w) {
    return v.x * w.y - v.y * w.x;
}

struct BestSnap {
    geom::Point target;
    double tolerance;
    std::optional<Snap> best;

    void offer(geom::Point candidate, SnapKind kind) {
        const double d = point_gap(target, candidate);
        // The tolerance itself still counts as a hit, and a distance that is not a number is
        // refused.
        if (!(d <= tolerance)) {
            return;
        }
        if (!best || d < best->distance - kSnapTieMargin) {
            best = Snap{candidate, d, kind};
        }
    }
};

}  // namespace

MeasureResultOf<std::optional<Snap>> snap_point(const SnapGeometry& geometry, geom::Point point,
                                                double tolerance, const SnapKinds& kinds) {
    for (const double v : {point.x, point.y}) {
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            return measure_failure(kGeometryRangeMessage);
        }
    }
    if (!std::isfinite(tolerance) || tolerance < 0 || tolerance > kMaxSnapTolerance) {
        return measure_failure("snap tolerance must be between 0 and 10000 user units");
    }
    BestSnap snap{point, tolerance, std::nullopt};
    if (kinds.endpoints) {
        for (const geom::Point& p : geometry.endpoints) {
            snap.offer(p, SnapKind::Endpoint);
        }
    }
    if (kinds.midpoints) {
        for (const geom::Point& p : geometry.midpoints) {
            snap.offer(p, SnapKind::Midpoint);
        }
    }
    if (kinds.intersections) {
        std::vector<const SnapSegment*> near;
        for (const SnapSegment& s : geometry.segments) {
            if (near.size() >= kMaxNearSegments) {
                break;
            }
            // A crossing within the tolerance lies on both of its segments, so filtering them by
            // distance first loses none. The cap keeps the pair loop at 32640 pairs or fewer.
            if (point_gap(point, nearest_on_segment(point, s.start, s.end)) <= tolerance) {
                near.push_back(&s);
            }
        }
        for (std::size_t i = 0; i < near.size(); ++i) {
            for (std::size_t j = i + 1; j < near.size(); ++j) {
                const geom::Point a1 = near[i]->start;
                const geom::Point a2 = near[j]->start;
                const geom::Point r{near[i]->end.x - a1.x, near[i]->end.y - a1.y};
                const geom::Point s{near[j]->end.x - a2.x, near[j]->end.y - a2.y};
                const geom::Point e{a2.x - a1.x, a2.y - a1.y};
                const double d = cross(r, s);
                // Parallel and overlapping segments have no single crossing and are skipped, as
                // are products that overflowed.
                if (!std::isfinite(d) || std::fabs(d) < 1e-12) {
                    continue;
                }
                // Solves a1 + t1 * r = a2 + t2 * s. For (0,0)-(4,4) and (0,4)-(4,0), d is -32 and
                // both parameters are 0.5, which gives (2,2). Values of exactly 0 or 1 are
                // accepted, so segments that merely touch count as well.
                const double t1 = cross(e, s) / d;
                const double t2 = cross(e, r) / d;
                if (t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1) {
                    snap.offer({a1.x + t1 * r.x, a1.y + t1 * r.y}, SnapKind::Intersection);
                }
            }
        }
    }
    // Path points come in only when nothing else was found. A segment's nearest point is never
    // farther than its ends, so it would otherwise win over them almost everywhere.
    if (kinds.path && !snap.best) {
        for (const SnapSegment& s : geometry.segments) {
            snap.offer(nearest_on_segment(point, s.start, s.end), SnapKind::Path);
        }
    }
    return snap.best;
}

// Keeps the distance to the anchor and rounds only the direction. From (0,0), the point (3,4) lies
// at about 53 degrees, which rounds to 45, and length 5 gives about (3.54, 3.54). A point on the
// anchor has length 0 and stays there.
geom::Point constrain_angle(geom::Point anchor, geom::Point point) {
    const geom::Point d{point.x - anchor.x, point.y - anchor.y};
    const double length = std::hypot(d.x, d.y);
    const double quarter = std::numbers::pi / 4;
    const double angle = std::round(std::atan2(d.y, d.x) / quarter) * quarter;
    return {anchor.x + length * std::cos(angle), anchor.y + length * std::sin(angle)};
}

}  // namespace folionix::annot::measure

/*
 * Builds the numbers and the clip operators that redacted content is written with. exclusion_clip
 * takes page-space corners back to user space through the inverse matrix and passes the
 * coordinates through content_number, so the clip can be placed under the same matrix as the
 * drawing it guards.
 */
#include "redact/interp/clip.hpp"

#include <cmath>

namespace folionix::redact::interp {

cos::Object content_number(double value) {
    // Whole values below 10^15 convert to int64 exactly; 0.33336 becomes 0.3334.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return static_cast<std::int64_t>(value);
    return std::round(value * 10000.0) / 10000.0;
}

}  // namespace folionix::redact::interp

namespace folionix::redact {

std::optional<std::vector<content::Operation>> exclusion_clip(std::span<const Area> marks,
                                                              const geom::Matrix& m,
                                                              const Area& box) {
    const double det = m.a * m.d - m.c * m.b;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return std::nullopt;
    const Area grown{box.x0 - 10, box.y0 - 10, box.x1 + 10, box.y1 + 10};
    const auto point = [&](double x, double y) {
        // With scale 2 and offset (10, 20), page point (30, 40) gives u = 2 * 20 / 4 = 10 and v =
        // 10.
        const double u = (m.d * (x - m.e) - m.c * (y - m.f)) / det;
        const double v = (m.a * (y - m.f) - m.b * (x - m.e)) / det;
        return std::vector<cos::Object>{interp::content_number(u), interp::content_number(v)};
    };
    const auto subpath = [&](std::vector<content::Operation>& out, const double (&corners)[4][2]) {
        out.push_back(content::Operation::make("m", point(corners[0][0], corners[0][1])));
        for (int i = 1; i < 4; ++i)
            out.push_back(content::Operation::make("l", point(corners[i][0], corners[i][1])));
        out.push_back(content::Operation::make("h", {}));
    };
    std::vector<content::Operation> ops;
    for (const Area& a : marks) {
        if (!overlaps(a, box))
            continue;
        const double outer[4][2] = {
            {grown.x0, grown.y0}, {grown.x1, grown.y0}, {grown.x1, grown.y1}, {grown.x0, grown.y1}};
        const double inner[4][2] = {{a.x0, a.y0}, {a.x0, a.y1}, {a.x1, a.y1}, {a.x1, a.y0}};
        subpath(ops, outer);
        subpath(ops, inner);
        // Successive clips intersect. One even-odd path for several marks would let overlapping
        // marks cancel out and show their common part.
        ops.push_back(content::Operation::make("W*", {}));
        ops.push_back(content::Operation::make("n", {}));
    }
    return ops;
}

}  // namespace folionix::redact

#pragma once

namespace folionix::redact {

// A marked area in the page's default user space (no rotation, crop-box offset or UserUnit
// applied), with x0 <= x1 and y0 <= y1.
struct Area {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool operator==(const Area&) const = default;
};

// Positive overlap both across and up; areas that only touch do not overlap.
inline bool overlaps(const Area& a, const Area& b) {
    return (a.x0 > b.x0 ? a.x0 : b.x0) < (a.x1 < b.x1 ? a.x1 : b.x1) &&
           (a.y0 > b.y0 ? a.y0 : b.y0) < (a.y1 < b.y1 ? a.y1 : b.y1);
}

}  // namespace folionix::redact

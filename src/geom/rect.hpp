#pragma once

namespace folionix::geom {

// Left, bottom, right, top. Rectangles read from PDF and those produced by mapping through a
// matrix are normalised (x0 <= x1, y0 <= y1); the type itself does not insist on it.
struct Rect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    bool operator==(const Rect&) const = default;
};

}  // namespace folionix::geom

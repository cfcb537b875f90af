#pragma once

#include <limits>

// Points and rectangles of the interface: f32 points, y downward.
namespace folionix::ui::canvas {

struct ScreenPoint {
    float x = 0;
    float y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenRect {
    ScreenPoint min;
    ScreenPoint max;

    // The rectangle that holds nothing: any union with it gives the other rectangle.
    static constexpr ScreenRect nothing() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {{inf, inf}, {-inf, -inf}};
    }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ScreenPoint centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    // Edges count as inside.
    bool contains(ScreenPoint p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace folionix::ui::canvas

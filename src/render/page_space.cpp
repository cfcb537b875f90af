#include "render/page_space.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::render {

namespace {

constexpr float a4_width = 595.2756f;
constexpr float a4_height = 841.8898f;
constexpr float min_extent = 1.0f / 4096.0f;

// Smallest float m not below 1/unit whose product with unit is not below 1, so that the page
// is at least one unit of the scaled space in each direction.
float min_side(float unit) {
    float m = 1.0f / unit;
    while (std::isfinite(m) && m * unit < 1.0f) {
        m = std::nextafter(m, INFINITY);
    }
    return m;
}

}  // namespace

int normalized_rotation(std::int64_t rotate) {
    const std::int64_t r = ((rotate % 360) + 360) % 360;
    return (r == 90 || r == 180 || r == 270) ? static_cast<int>(r) : 0;
}

PageSize page_space_size(const PageBoxes& page) {
    auto ordered = [](const Box& b) {
        return Box{std::min(b.x0, b.x1), std::min(b.y0, b.y1), std::max(b.x0, b.x1),
                   std::max(b.y0, b.y1)};
    };
    const Box m = ordered(page.media);
    const Box c = ordered(page.crop);
    float w = std::max(0.0f, std::min(m.x1, c.x1) - std::max(m.x0, c.x0));
    float h = std::max(0.0f, std::min(m.y1, c.y1) - std::max(m.y0, c.y0));
    const float unit = page.user_unit;
    if (!(std::fabs(w) > min_extent) || !(std::fabs(h) > min_extent)) {
        w = a4_width;
        h = a4_height;
    } else {
        const float floor_side = min_side(unit);
        w = std::max(w, floor_side);
        h = std::max(h, floor_side);
    }
    w *= unit;
    h *= unit;
    if (normalized_rotation(page.rotate) % 180 == 90) {
        std::swap(w, h);
    }
    return PageSize{w, h};
}

}  // namespace folionix::render

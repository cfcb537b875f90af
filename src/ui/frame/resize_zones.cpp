/*
 * Computes the resize zones from a window's corner coordinates, using the fixed edge thickness and
 * corner reach.
 */
#include "ui/frame/resize_zones.hpp"

#include <algorithm>

namespace folionix::ui::frame {

std::array<ResizeZone, 12> resize_zones(float x0, float y0, float x1, float y1) {
    constexpr float t = resize_edge_thickness;
    constexpr float c = resize_corner_reach;
    using E = ResizeEdge;
    // Each side arm starts where the top or bottom arm ends, so the two arms of a corner never
    // overlap. For a window 20 wide at x 0, the north edge would run from 16 to 4, and the maximum
    // makes it 16 to 16, an empty zone.
    std::array<ResizeZone, 12> zones = {{
        {E::NorthWest, {x0, y0, x0 + c, y0 + t}},
        {E::NorthWest, {x0, y0 + t, x0 + t, y0 + c}},
        {E::NorthEast, {x1 - c, y0, x1, y0 + t}},
        {E::NorthEast, {x1 - t, y0 + t, x1, y0 + c}},
        {E::SouthWest, {x0, y1 - t, x0 + c, y1}},
        {E::SouthWest, {x0, y1 - c, x0 + t, y1 - t}},
        {E::SouthEast, {x1 - c, y1 - t, x1, y1}},
        {E::SouthEast, {x1 - t, y1 - c, x1, y1 - t}},
        {E::North, {x0 + c, y0, std::max(x1 - c, x0 + c), y0 + t}},
        {E::South, {x0 + c, y1 - t, std::max(x1 - c, x0 + c), y1}},
        {E::West, {x0, y0 + c, x0 + t, std::max(y1 - c, y0 + c)}},
        {E::East, {x1 - t, y0 + c, x1, std::max(y1 - c, y0 + c)}},
    }};
    // Holds for every zone whatever the constants: a reach below the thickness would otherwise
    // invert the side arms.
    for (ResizeZone& z : zones) {
        z.rect.right = std::max(z.rect.right, z.rect.left);
        z.rect.bottom = std::max(z.rect.bottom, z.rect.top);
    }
    return zones;
}

}  // namespace folionix::ui::frame

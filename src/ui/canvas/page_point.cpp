/*
 * Maps a page point to the screen through fractions of the page's size, turned with the view.
 */
#include "ui/canvas/page_point.hpp"

#include <algorithm>

namespace folionix::ui {

canvas::ScreenPoint page_point_to_screen(const ShownPage& page, float x, float y) {
    const float u = x / std::max(page.width, 0.001f);
    const float v = y / std::max(page.height, 0.001f);
    float a = u;
    float b = v;
    // At 90 the page's lower left corner (0, 0) gives a = 0, b = 1: the rectangle's upper left.
    switch (page.view_rotation) {
        case 90: a = v, b = 1 - u; break;
        case 180: a = 1 - u, b = 1 - v; break;
        case 270: a = 1 - v, b = u; break;
        default: break;
    }
    const canvas::ScreenRect& r = page.rect;
    return {r.min.x + (r.max.x - r.min.x) * a, r.max.y - (r.max.y - r.min.y) * b};
}

}  // namespace folionix::ui

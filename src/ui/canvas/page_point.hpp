#pragma once

#include <cstdint>

#include "ui/canvas/screen_geometry.hpp"

// Placing a point given in page units over a page shown in a known screen rectangle.
namespace folionix::ui {

// A page as it is shown: its rectangle on the screen (y growing downwards), its size in page
// units and the view's rotation in degrees (0, 90, 180 or 270).
struct ShownPage {
    canvas::ScreenRect rect;
    float width = 0;
    float height = 0;
    std::uint16_t view_rotation = 0;
};

// The screen point of the page point (x, y): page units from the page's lower left corner, y
// growing upwards. A page of no size counts as 0.001 units each way, so nothing divides by 0.
canvas::ScreenPoint page_point_to_screen(const ShownPage& page, float x, float y);

}  // namespace folionix::ui

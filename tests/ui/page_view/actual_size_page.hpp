#pragma once

#include "ui/canvas/page_coordinates.hpp"

namespace folionix::ui::testing {

// A 600 x 800 page at actual size from the screen's origin: screen (x, y) is user (x, 800 - y).
struct ActualSizePage {
    canvas::PageGeometry geometry = [] {
        canvas::PageGeometry g;
        g.x1 = 600;
        g.y1 = 800;
        g.width = 600;
        g.height = 800;
        return g;
    }();
    canvas::DocumentPages document{{&geometry, 1}};
    canvas::PagePlacement placement{{{0, 0}, {600, 800}}, 600, 800, 0};
    canvas::DrawnPage drawn{0, placement, document};
};

}  // namespace folionix::ui::testing

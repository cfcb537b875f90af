#pragma once

#include <array>
#include <optional>

#include "engine/document/page_info.hpp"

namespace folionix::engine {

struct UserPoint {
    double x = 0;
    double y = 0;
};

struct DisplayRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool operator==(const DisplayRect&) const = default;
};

// The bounding box, in the displayed page (points, y up from the bottom edge), of four corners
// given in the page's user space. None when a result is not finite.
std::optional<DisplayRect> page_rect_to_display(const PageInfo& page,
                                                 const std::array<UserPoint, 4>& corners);

}  // namespace folionix::engine

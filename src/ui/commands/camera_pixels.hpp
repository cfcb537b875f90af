#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>


// Where the frame of "Enhance camera image", drawn on the shown page, lies on the page; the
// straightening and the clean-up are the engine's (engine/camera).
namespace folionix::ui::camera {

// A page as the session describes it: its box, its shown size and its rotation.
struct PageFrame {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width = 0, height = 0;  // as shown, rotation included
    std::uint16_t rotation = 0;    // 0, 90, 180 or 270
};

using PagePoint = std::array<double, 2>;  // page space, y upwards

// A frame corner (shown page units from the top-left corner) as a page point.
PagePoint frame_corner_to_page(float x, float y, const PageFrame& page);

// The accumulated quarter turns as the angle of one rotation: modulo 360, never negative.
std::int64_t final_angle(std::int64_t rotation);

}  // namespace folionix::ui::camera

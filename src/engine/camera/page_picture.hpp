#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/straighten.hpp"

namespace folionix::engine::camera {

// A photographed sheet cut out of its page and straightened, with the resolution it had on the
// drawn page (1..1200 dpi), which the new page keeps.
struct StraightPage {
    RgbPicture picture;
    double dpi = 300;
};

// The straightened sheet cleaned up and encoded: PNG "camera.png" in black and white, JPEG
// "camera.jpg" otherwise.
struct PagePicture {
    std::vector<std::uint8_t> bytes;
    std::string name;
};

}  // namespace folionix::engine::camera

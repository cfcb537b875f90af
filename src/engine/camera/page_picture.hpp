#pragma once

#include <cstdint>
#include <memory>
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

// An enhancement's result: the picture for the page and the straightened sheet it was cleaned
// from, from which other clean-up settings start without drawing the page again.
struct EnhancedSheet {
    PagePicture picture;
    std::shared_ptr<const StraightPage> straight;
};

}  // namespace folionix::engine::camera

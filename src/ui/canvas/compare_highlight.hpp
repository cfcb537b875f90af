#pragma once

#include <cstdint>

#include "render/text_types.hpp"

namespace folionix::ui::canvas {

// One coloured rectangle a comparison lays on a page: page space, RGBA colour (8 bits each,
// red in the lowest byte).
struct CompareHighlight {
    std::uint64_t page = 0;
    render::Box rect;
    std::uint32_t rgba = 0;
};

}  // namespace folionix::ui::canvas

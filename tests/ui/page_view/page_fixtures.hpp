#pragma once

#include <cstdint>
#include <vector>

#include "engine/document/page_info.hpp"

namespace folionix::ui::testing {

// A page of this displayed size; its box starts at the origin and it has no own rotation.
inline engine::PageInfo page(float width, float height, std::uint16_t rotation = 0) {
    engine::PageInfo info;
    info.x1 = rotation == 90 || rotation == 270 ? height : width;
    info.y1 = rotation == 90 || rotation == 270 ? width : height;
    info.width = width;
    info.height = height;
    info.rotation = rotation;
    return info;
}

inline std::vector<engine::PageInfo> pages(std::size_t count, float width = 600,
                                           float height = 800) {
    return std::vector<engine::PageInfo>(count, page(width, height));
}

}  // namespace folionix::ui::testing

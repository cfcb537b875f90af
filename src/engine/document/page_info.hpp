#pragma once

#include <cstdint>
#include <string>

#include "cos/object_id.hpp"

namespace folionix::engine {

// One page of an open document, in page order. The box is the visible page box in user space
// (y up); the displayed size is that box times the user unit, turned by the rotation, in points.
struct PageInfo {
    std::string label{};  // empty when the document has no page labels
    cos::ObjectId id{};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width = 0, height = 0;
    std::uint16_t rotation = 0;  // 0, 90, 180 or 270

    bool operator==(const PageInfo&) const = default;
};

// The renderer and the canvas read the same record under this name.
using PageGeometry = PageInfo;

}  // namespace folionix::engine

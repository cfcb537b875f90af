#pragma once

#include <cstdint>
#include <vector>

#include "geom/point.hpp"

namespace folionix::ui {

// A polygon, polyline or cloud comment being placed vertex by vertex on a page.
struct ShapeInProgress {
    static constexpr std::uint8_t kPlacing = 0;
    static constexpr std::uint8_t kNone = 255;
    static constexpr std::uint8_t kPolygonTool = 11;
    static constexpr std::uint8_t kPolylineTool = 12;
    static constexpr std::uint8_t kCloudTool = 13;

    std::uint8_t state = kNone;
    std::uint8_t tool = 0;
    std::vector<geom::Point> vertices;  // in click order
};

// Backspace, Delete and Undo while a vertex shape is being placed: takes back its last vertex,
// and ends the shape once none is left. False, changing nothing, when no vertex shape is being
// placed, so that the caller falls back to its ordinary meaning of the key.
bool remove_last_vertex(ShapeInProgress& shape);

}  // namespace folionix::ui

#pragma once

#include <array>
#include <cstdint>

// The invisible zones along the edges and corners of a window without the system's frame, from
// which the user resizes it.
namespace folionix::ui::frame {

// In the window system's numbering.
enum class ResizeEdge : std::uint8_t {
    North = 0,
    South = 1,
    East = 2,
    West = 3,
    NorthEast = 4,
    SouthEast = 5,
    NorthWest = 6,
    SouthWest = 7,
};

struct ZoneRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return !(right > left && bottom > top); }
    bool operator==(const ZoneRect&) const = default;
};

struct ResizeZone {
    ResizeEdge edge = ResizeEdge::North;
    ZoneRect rect;
};

inline constexpr float resize_edge_thickness = 5;
inline constexpr float resize_corner_reach = 16;

// The twelve zones of a window's content rectangle: each corner as two arms (along the top or
// bottom edge, then along the side), then the four edges between the corners. A window too small
// for an edge gets an empty rectangle there, never one turned inside out.
std::array<ResizeZone, 12> resize_zones(float x0, float y0, float x1, float y1);

}  // namespace folionix::ui::frame

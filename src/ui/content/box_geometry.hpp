#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace folionix::ui::content {

enum class BoxHit : std::uint8_t { Inside = 0, LeftEdge = 1, RightEdge = 2 };

// (x0, y0, x1, y1) on screen.
using ScreenBox = std::array<float, 4>;

// The box under the point, topmost (last) first, and where on it the point is. With edge zones a
// point up to 6 pixels outside a box, or within a quarter of its width (at most 6 pixels) inside
// it, grabs that side, so narrow boxes can still be resized; a box holding the point wins over
// one that only reaches it from outside.
std::optional<std::pair<std::size_t, BoxHit>> hit_test_boxes(std::span<const ScreenBox> boxes,
                                                             float x, float y, bool edge_zones);

}  // namespace folionix::ui::content

namespace folionix::ui::edit_text {

// Where a page is drawn: its on-screen rectangle (min x, min y, max x, max y), its page size and
// the view's rotation in degrees.
struct SourcePlacement {
    std::array<float, 4> screen{};
    std::array<double, 2> page_size{};
    int rotation = 0;
};

// A page's box in page units (x0, y0, x1, y1, y upwards), its size and its rotation.
struct PageGeometry {
    std::array<double, 4> box{};
    std::array<double, 2> page_size{};
    int rotation = 0;
};

struct MappedRect {
    std::array<double, 4> rect{};  // x0, y0, x1, y1 in the target's page units
    int rotation = 0;              // the target's
};

// The on-screen rectangle (min x, min y, max x, max y) over the source page, placed at the same
// relative position on the target page; none when the target index is outside the list.
std::optional<MappedRect> map_rect_between_pages(const SourcePlacement& source,
                                                 std::span<const PageGeometry> targets,
                                                 std::size_t target,
                                                 const std::array<float, 4>& rect);

}  // namespace folionix::ui::edit_text

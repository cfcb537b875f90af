#include "ui/frame/crop_point.hpp"

#include <algorithm>

#include "ui/canvas/page_coordinates.hpp"

namespace folionix::ui::crop {
namespace {

// Sizes below this count as this, so an empty preview never divides by zero.
constexpr float kSmallestSide = 0.001f;

}  // namespace

PagePoint point_to_page(const DrawnCropPreview& preview, std::span<const CropPageEntry> pages,
                        std::size_t page, float pointer_x, float pointer_y) {
    if (page >= pages.size())
        return {};
    const CropPageEntry& entry = pages[page];
    canvas::ScreenPoint t{(pointer_x - preview.left) / std::max(preview.right - preview.left, kSmallestSide),
               (pointer_y - preview.top) / std::max(preview.bottom - preview.top, kSmallestSide)};
    t = canvas::unturned_fraction(t, preview.rotation);
    canvas::ScreenPoint u{t.x * preview.page_width / std::max(entry.width, kSmallestSide),
               t.y * preview.page_height / std::max(entry.height, kSmallestSide)};
    u = canvas::unturned_fraction(u, entry.rotation);
    const float dx = (entry.x1 - entry.x0) * u.x;
    const float dy = (entry.y1 - entry.y0) * u.y;
    // u grows downwards from the top; user space grows upwards from the bottom.
    return {static_cast<double>(entry.x0 + dx), static_cast<double>(entry.y1 - dy)};
}

}  // namespace folionix::ui::crop

#include "ui/frame/crop_point.hpp"

#include <algorithm>

namespace folionix::ui::crop {
namespace {

// Sizes below this count as this, so an empty preview never divides by zero.
constexpr float kSmallestSide = 0.001f;

struct Fraction {
    float x, y;
};

// Turns a position measured on the turned picture into one on the unturned page.
Fraction unturned(Fraction t, std::uint16_t rotation) {
    switch (rotation) {
        case 90:
            return {t.y, 1 - t.x};
        case 180:
            return {1 - t.x, 1 - t.y};
        case 270:
            return {1 - t.y, t.x};
        default:
            return t;
    }
}

}  // namespace

PagePoint point_to_page(const DrawnCropPreview& preview, std::span<const CropPageEntry> pages,
                        std::size_t page, float pointer_x, float pointer_y) {
    if (page >= pages.size())
        return {};
    const CropPageEntry& entry = pages[page];
    Fraction t{(pointer_x - preview.left) / std::max(preview.right - preview.left, kSmallestSide),
               (pointer_y - preview.top) / std::max(preview.bottom - preview.top, kSmallestSide)};
    t = unturned(t, preview.rotation);
    Fraction u{t.x * preview.page_width / std::max(entry.width, kSmallestSide),
               t.y * preview.page_height / std::max(entry.height, kSmallestSide)};
    u = unturned(u, entry.rotation);
    const float dx = (entry.x1 - entry.x0) * u.x;
    const float dy = (entry.y1 - entry.y0) * u.y;
    // u grows downwards from the top; user space grows upwards from the bottom.
    return {static_cast<double>(entry.x0 + dx), static_cast<double>(entry.y1 - dy)};
}

}  // namespace folionix::ui::crop

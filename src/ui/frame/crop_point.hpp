#pragma once

#include <cstdint>
#include <span>

// Mapping a point of a crop rectangle drawn over a page preview back to the page's own
// coordinates (PDF user space, y growing upwards), undoing the preview's rotation and the page's.
namespace folionix::ui::crop {

// Where and how the preview draws the page.
struct DrawnCropPreview {
    float left = 0, top = 0, right = 0, bottom = 0;
    float page_width = 0, page_height = 0;  // the drawn page size
    std::uint16_t rotation = 0;             // 0, 90, 180 or 270
};

// One page of the canvas: its box in user space, its size and its rotation.
struct CropPageEntry {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width = 0, height = 0;
    std::uint16_t rotation = 0;
};

struct PagePoint {
    double x = 0, y = 0;
    bool operator==(const PagePoint&) const = default;
};

// `page` must lie within `pages`; a page past the end maps to the origin rather than reading
// outside the list.
PagePoint point_to_page(const DrawnCropPreview& preview, std::span<const CropPageEntry> pages,
                        std::size_t page, float pointer_x, float pointer_y);

}  // namespace folionix::ui::crop

/*
 * Reads page records and image boxes out of an open document and maps user-space corners onto the
 * displayed page. An index past the end gives an empty result.
 */
#include "ui/commands/page_lookups.hpp"

#include <algorithm>

#include "engine/session/page_objects.hpp"

namespace folionix::ui::commands {

std::optional<engine::PageInfo> page_info(std::uint64_t n, const engine::OpenDocument& doc) {
    if (n >= doc.pages.size()) return std::nullopt;
    return doc.pages[n];
}

CameraCorners camera_corners(std::uint64_t page, const engine::PageInfo& info,
                             const std::array<std::pair<double, double>, 4>& corners) {
    // The lower limit also keeps the divisions below from dividing by zero.
    const float box_width = std::max(info.x1 - info.x0, 0.001F);
    const float box_height = std::max(info.y1 - info.y0, 0.001F);
    const float w = info.width;
    const float h = info.height;
    CameraCorners result;
    result.page = page;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float x = static_cast<float>(corners[i].first);
        const float y = static_cast<float>(corners[i].second);
        const float u = (x - info.x0) / box_width;   // from the box's left edge
        const float v = (info.y1 - y) / box_height;  // from the box's top edge
        // u and v are fractions of the unrotated box, while w and h measure the page as displayed.
        // At 90 degrees the box's top-left corner (u 0, v 0) lands at (w, 0), the displayed top
        // right. Other rotation values count as upright.
        switch (info.rotation) {
            case 90: result.points[i] = {w * (1 - v), h * u}; break;
            case 180: result.points[i] = {w * (1 - u), h * (1 - v)}; break;
            case 270: result.points[i] = {w * v, h * (1 - u)}; break;
            default: result.points[i] = {w * u, h * v}; break;
        }
    }
    return result;
}

std::optional<geom::Rect> object_bounds(const engine::OpenDocument& doc, std::uint64_t page,
                                        std::uint64_t n) {
    auto images = engine::page_images(doc, page);
    // A failed read and a number past the last image both end here.
    if (!images || n >= images->size()) return std::nullopt;
    return (*images)[n].bounds;
}

}  // namespace folionix::ui::commands

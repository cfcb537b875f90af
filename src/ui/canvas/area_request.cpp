/*
 * Turns a finished drag rectangle into the pixel block of a snapshot or into a zoom of the tab.
 * The snapshot functions only compute from their arguments, while marquee_zoom changes the tab it
 * is given.
 */
#include "ui/canvas/area_request.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

float snapshot_scale(std::optional<float> pixels_per_point, float zoom) {
    const float ppp = pixels_per_point.value_or(snapshot_fallback_pixels_per_point);
    const float scale = ppp * zoom;
    // std::clamp would hand a NaN through, so it is caught first; an infinite product of either
    // sign also ends at the maximum.
    if (!std::isfinite(scale)) return snapshot_max_scale;
    return std::clamp(scale, snapshot_min_scale, snapshot_max_scale);
}

std::expected<SnapshotPixels, std::string> snapshot_pixels(const ScreenRect& page_rect, float scale) {
    const double s = scale;
    const double w = std::max(std::ceil(static_cast<double>(page_rect.width()) * s), 1.0);
    const double h = std::max(std::ceil(static_cast<double>(page_rect.height()) * s), 1.0);
    // Checked while still doubles, since converting a value too large for the 32-bit fields is
    // undefined. 8000 by 8000 points at scale 1 is exactly the limit and passes.
    if (!std::isfinite(w) || !std::isfinite(h) || w * h > static_cast<double>(snapshot_max_pixels)) {
        return std::unexpected(std::string("the area is too large at this zoom"));
    }
    SnapshotPixels pixels;
    pixels.scale = scale;
    pixels.x = static_cast<std::int64_t>(std::floor(static_cast<double>(page_rect.min.x) * s));
    pixels.y = static_cast<std::int64_t>(std::floor(static_cast<double>(page_rect.min.y) * s));
    pixels.width = static_cast<std::uint32_t>(w);
    pixels.height = static_cast<std::uint32_t>(h);
    return pixels;
}

bool snapshot_too_small(const ScreenRect& page_rect) {
    // Negated so that a NaN side counts as too small.
    return !(page_rect.width() >= snapshot_min_side && page_rect.height() >= snapshot_min_side);
}

void marquee_zoom(DocumentTab& tab, const ScreenRect& screen_rect) {
    if (screen_rect.width() >= marquee_min_side && screen_rect.height() >= marquee_min_side) {
        tab.zoom_to_rect(screen_rect);
        return;
    }
    const ScreenPoint centre = screen_rect.centre();
    tab.set_zoom(std::min(tab.zoom * marquee_click_factor, max_zoom), centre.x, centre.y);
}

}  // namespace folionix::ui::canvas

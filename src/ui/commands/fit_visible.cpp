/*
 * Finds the zoom and corner that make a page's ink fill the view, in four steps meant to run in
 * order: choose a scale for a small rendering, find the ink in its pixels, turn the box to the
 * displayed rotation, and derive the view. Boxes are fractions of the page, so the size of the
 * rendering drops out of the result.
 */
#include "ui/commands/fit_visible.hpp"

#include <algorithm>

namespace folionix::ui::commands {

namespace {

constexpr double fit_visible_assumed_side = 792;
constexpr std::uint8_t ink_alpha_floor = 16;
constexpr std::uint8_t near_white = 240;
constexpr double fit_visible_side_margin = 32;
constexpr double smallest_view_width = 50;
constexpr double smallest_span = 0.01;
constexpr double smallest_content_width = 1;
constexpr double fit_visible_min_zoom = 0.08;
constexpr double fit_visible_max_zoom = 64;

}  // namespace

double fit_visible_scale(std::optional<double> longest_side) {
    const double side = longest_side.value_or(fit_visible_assumed_side);
    // Written as a negation so that NaN takes this way out too, along with zero and negative
    // sides.
    if (!(side > 0)) return 4;
    return std::clamp(fit_visible_render_side / side, 0.1, 4.0);
}

std::optional<InkBox> ink_box(std::span<const std::uint8_t> rgba, std::uint32_t width,
                              std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    // Dividing the buffer size avoids a width * height * 4 product that could overflow.
    if (rgba.size() / 4 / width < height) return std::nullopt;
    // The minimums start high and the maximums low, so the first ink pixel sets all four.
    std::uint32_t min_x = width, max_x = 0, min_y = height, max_y = 0;
    bool found = false;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
            if (p[3] <= ink_alpha_floor) continue;
            if (p[0] >= near_white && p[1] >= near_white && p[2] >= near_white) continue;
            found = true;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    }
    if (!found) return std::nullopt;
    const double w = width, h = height;
    // Adding 1 makes the last ink pixel's far side the edge: ink in columns 10 to 89 of 100 gives
    // 0.1 to 0.9.
    return InkBox{min_x / w, min_y / h, (max_x + 1) / w, (max_y + 1) / h};
}

// At 90 degrees the page's bottom edge becomes the left one: {0.1, 0.2, 0.5, 0.6} turns into {0.4,
// 0.1, 0.8, 0.5}.
InkBox displayed_ink_box(const InkBox& b, std::uint16_t rotation) {
    switch (rotation) {
    case 90: return {1 - b.bottom, b.left, 1 - b.top, b.right};
    case 180: return {1 - b.right, 1 - b.bottom, 1 - b.left, 1 - b.top};
    case 270: return {b.top, 1 - b.right, b.bottom, 1 - b.left};
    default: return b;
    }
}

FitVisibleView fit_visible_view(const InkBox& displayed, float zoom, double page_width_on_view,
                                double view_width) {
    // The lower bounds keep the divisor positive. At zoom 1, a page 600 wide with ink from 0.1 to
    // 0.9 has content 480; a view of 992 leaves 960 usable, so the zoom becomes 2.
    const double span = std::max(displayed.right - displayed.left, smallest_span);
    const double content = std::max(page_width_on_view * span, smallest_content_width);
    const double usable = std::max(view_width - fit_visible_side_margin, smallest_view_width);
    FitVisibleView view;
    view.zoom = static_cast<float>(
        std::clamp(zoom * usable / content, fit_visible_min_zoom, fit_visible_max_zoom));
    view.left = static_cast<float>(std::clamp(displayed.left, 0.0, 1.0));
    view.top = static_cast<float>(std::clamp(displayed.top, 0.0, 1.0));
    return view;
}

}  // namespace folionix::ui::commands

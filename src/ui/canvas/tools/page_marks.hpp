#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ui/canvas/canvas_colour.hpp"

// Marks laid over a drawn page by other parts of the window: the differences a file comparison
// found, and a short fading frame that draws the eye to a place on a page.
namespace folionix::ui::canvas {

// A difference found by comparing two files, on one page of this tab.
struct DifferenceMark {
    std::array<float, 4> rect{};  // page units (x0, y0, x1, y1)
    std::uint64_t page = 0;
    Rgba colour;
};

// The mark's colour as filled: a light wash of it, every byte at 28 %.
Rgba difference_fill(Rgba colour);

inline constexpr double flash_seconds = 1.6;

// A rectangle of a page to flash. The fade starts when the page is first drawn, so a flash on a
// page far from the view is still seen once it is scrolled to.
struct PageFlash {
    bool active = false;
    std::array<float, 4> rect{};  // page units
    std::uint64_t page = 0;
    double start = 0;  // input clock; 0 until the first frame that shows it
};

// The flash frame's alpha on this page at `now` (starting its clock when still 0), or none when
// there is nothing to show; an ended flash becomes inactive.
std::optional<std::uint8_t> flash_alpha(PageFlash& flash, std::uint64_t page, double now);

}  // namespace folionix::ui::canvas

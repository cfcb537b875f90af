/*
 * Tints comparison marks and times the fade of a page flash.
 */
#include "ui/canvas/tools/page_marks.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

Rgba difference_fill(Rgba colour) {
    return scaled(colour, 0.28f);
}

std::optional<std::uint8_t> flash_alpha(PageFlash& flash, std::uint64_t page, double now) {
    if (!flash.active || flash.page != page) return std::nullopt;
    if (flash.start == 0) flash.start = now;
    const double t = now - flash.start;
    if (!(t < flash_seconds)) {
        flash.active = false;
        return std::nullopt;
    }
    // Halfway, at 0.8 s, this gives 127; the clamp covers a clock that reads earlier than the
    // start.
    return static_cast<std::uint8_t>(std::clamp((flash_seconds - t) / flash_seconds * 255, 0.0, 255.0));
}

}  // namespace folionix::ui::canvas

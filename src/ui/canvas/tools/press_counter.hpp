#pragma once

#include <cstdint>

#include "ui/canvas/screen_geometry.hpp"

namespace folionix::ui::canvas {

// Counts quick presses at one spot (word, line, page selection). The toolkit's own click count
// only sees releases; text selection must react at the press.
struct PressCounter {
    std::uint32_t count = 0;  // saturates instead of wrapping
    double last_time = 0;
    bool has_last = false;
    ScreenPoint last_position;

    // Counts a press; answers the count it had before.
    std::uint32_t press(ScreenPoint at, double time, double double_click_delay,
                        float click_distance);

    bool operator==(const PressCounter&) const = default;
};

// What text selection keeps in the tab between frames besides the selection itself.
struct TextSelectState {
    PressCounter presses;
    bool drag_selecting = false;  // a drag selection is running; drives the auto-scroll

    bool operator==(const TextSelectState&) const = default;
};

}  // namespace folionix::ui::canvas

#pragma once

#include <string>

// The one-line box of an open Fill & Sign text entry.
namespace folionix::ui::canvas {

// Draws the box on `text`, `width` wide, in the current area at its font; it takes the
// keyboard when `focus`. True when it lost the keyboard this frame (Enter or a click elsewhere).
bool fill_text_field(std::string& text, float width, bool focus);

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <vector>

namespace folionix::settings {

// The pages a prompt works on: all, the current one, or a range as typed (from 1, inclusive).
struct PageChoice {
    enum class Kind : std::uint8_t { All, Current, Range };
    Kind kind = Kind::All;
    std::uint64_t first = 0;
    std::uint64_t last = 0;

    std::vector<std::uint64_t> pages(std::uint64_t current, std::uint64_t page_count) const;
};

// A page shown on screen: its rectangle (y down), its size in page units and the view rotation.
struct ShownPage {
    float left, top, right, bottom;
    float width, height;
    std::uint16_t rotation = 0;
};
struct ScreenPoint {
    float x, y;
};
// Places a page point (origin lower left, y up) on the screen.
ScreenPoint page_point_to_screen(const ShownPage& page, float x, float y);

}  // namespace folionix::settings

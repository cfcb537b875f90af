#pragma once

#include <array>
#include <cstdint>

// The interface palette, kept to what the main window draws until the theme proper replaces it.
namespace folionix::ui::theme {

struct Palette {
    // 0 text, 1 weak text, 2 panel, 3 central area, 4 separator, 5 accent; RGBA.
    std::array<std::uint32_t, 6> colors{};
    bool dark = false;
};

Palette palette(bool dark);
// Sets the toolkit's colours and spacing for the theme.
void apply(bool dark);

// ImGui's packed colour (ABGR) of an RGBA value.
std::uint32_t packed(std::uint32_t rgba);

}  // namespace folionix::ui::theme

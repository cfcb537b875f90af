#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "ui/window/window.hpp"

namespace folionix::app {

// The program's own icon, a 256 x 256 RGBA PNG compiled into the program.
std::span<const std::uint8_t> builtin_icon_png();

// A PNG as the window's icon; the decoder's error text when it does not decode.
std::expected<ui::WindowIcon, std::string> window_icon_from_png(std::span<const std::uint8_t> png);

}  // namespace folionix::app

#pragma once

#include <cstdint>
#include <span>

namespace folionix::ui::fonts {

// The interface's own faces, compiled into the program. A build made without the font packages
// has empty spans, and the interface then draws with the toolkit's default font.
struct BuiltinInterfaceFonts {
    std::span<const std::uint8_t> inter_regular;
    std::span<const std::uint8_t> inter_medium;
    std::span<const std::uint8_t> inter_semibold;
    std::span<const std::uint8_t> jetbrains_mono;
};

const BuiltinInterfaceFonts& builtin_interface_fonts();

}  // namespace folionix::ui::fonts

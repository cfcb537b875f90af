/*
 * Turns a window's position and size into four numbers separated by spaces and back.
 */
#include "ui/window/native/window_placement.hpp"

#include <sstream>

#include <fmt/format.h>

namespace folionix::ui {

std::string placement_text(int x, int y, int width, int height) {
    return fmt::format("{} {} {} {}", x, y, width, height);
}

std::optional<std::array<int, 4>> parse_placement(const std::string& text) {
    std::istringstream in(text);
    std::array<int, 4> v{};
    if (!(in >> v[0] >> v[1] >> v[2] >> v[3])) return std::nullopt;
    in >> std::ws;
    // Text after the fourth number refuses the entry, as in "0 0 800 600 x"; negative positions
    // pass.
    if (!in.eof() || v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return v;
}

}  // namespace folionix::ui

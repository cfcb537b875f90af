#pragma once

#include <array>
#include <optional>
#include <string>

namespace folionix::ui {

// The toolkit's own placement entry: "x y width height" of the window in screen coordinates.
std::string placement_text(int x, int y, int width, int height);
std::optional<std::array<int, 4>> parse_placement(const std::string& text);

}  // namespace folionix::ui

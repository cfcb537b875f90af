#pragma once

#include <string_view>

struct ImFont;

namespace folionix::ui::combine_grid {

// Whether the text, put into display order and laid out on one line in the font at its own
// size, is no wider than `width`.
bool label_fits(std::string_view text, ImFont& font, float width);

}  // namespace folionix::ui::combine_grid

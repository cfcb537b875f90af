#pragma once

#include <string_view>

struct ImFont;

namespace folionix::ui::combine_grid {

// Whether the text, turned for drawing as the card draws it and laid out on one line in the
// font at `points` (the size it is drawn at), is no wider than `width`.
bool label_fits(std::string_view text, ImFont& font, float points, float width);

}  // namespace folionix::ui::combine_grid

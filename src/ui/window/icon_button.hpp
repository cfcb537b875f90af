#pragma once

#include <string_view>

// Square buttons that show one icon of the built-in set, drawn from the window's icon cache.
namespace folionix::ui::icons {

// A button `size` points square at the cursor showing the named icon, with `tooltip` (already
// translated) while hovered; the tooltip is also what automation finds it by. Its id comes from
// the current id stack and `id_text`. True when clicked (pointer, keyboard or automation).
bool icon_button(std::string_view id_text, std::string_view icon, float size,
                 std::string_view tooltip);

}  // namespace folionix::ui::icons

namespace folionix::ui::widgets {

// The icon button behind its owner's enabled flag. The English tooltip is translated here and
// also names the button's id, so the id stays put when the language changes.
bool gated_icon_button(bool enabled, std::string_view icon, float size, std::string_view tooltip);

}  // namespace folionix::ui::widgets

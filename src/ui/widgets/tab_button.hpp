#pragma once

#include <string_view>

// One tab of a row of tabs laid side by side by the caller: a soft highlight while hovered or
// pressed and, when selected, a semibold label over an accent bar along its bottom edge.
namespace folionix::ui::widgets {

inline constexpr float tab_label_points = 13.5f;
inline constexpr float tab_padding = 22;  // added to the label's width
inline constexpr float tab_height = 48;

// Draws the tab at the cursor showing `text` (already translated); the id comes from the current
// id stack and `id_text`. Listed for automation as a tab with its selected state. True when
// clicked (pointer, keyboard or the automation channel).
bool tab_button(std::string_view id_text, std::string_view text, bool selected);

}  // namespace folionix::ui::widgets

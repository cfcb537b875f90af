#pragma once

#include <functional>

// The scroll area a menu's long list is drawn in.
namespace folionix::ui::widgets {

// The least size the area's content counts as.
inline constexpr float scroll_body_least_side = 64;

// Draws `content` in a vertical scroll area as wide as the content and at most the window's
// content height less 24 points high (never less than 40), the content counted as at least
// 64 × 64 points. The area's size comes from its content in the frame before, kept by the
// toolkit with the window it is drawn in. Rows inside it do not close the menu around it: the
// caller closes it when a row is chosen.
void scroll_body(const std::function<void()>& content);

}  // namespace folionix::ui::widgets

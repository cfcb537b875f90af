#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/theme/theme.hpp"

// Square buttons that show one icon of the built-in set, drawn from the window's icon cache, and
// the hover and press feedback the program's own widgets share.
namespace folionix::ui::icons {

// Hover and press factors of a widget, 0 to 1: the hover factor rises while the widget is hovered
// or held (over 0.12 s), the press factor while it is held (over 0.06 s); both jump at once while
// animations are off.
struct Feedback {
    float hover = 0;
    float press = 0;
};
Feedback interaction(ImGuiID id, bool hovered, bool held);
// True once after a frame in which some factor was still moving: the window then draws another
// frame instead of sleeping half-way through a fade.
bool take_animation_pending();
// Follows the appearance setting; the window sets it once per frame.
void set_interaction_animations(bool on);

// Paints the named icon (the set's fallback for an unknown name) in the square of `side` points
// centred in `rect`, its corners on whole physical pixels, tinted with a straight-alpha colour.
void paint_icon(ImDrawList& painter, ImVec2 rect_min, ImVec2 rect_max, std::string_view name,
                float side, ImU32 tint);

// A button `size` points square at the cursor showing the named icon, with `tooltip` (already
// translated) while hovered; the tooltip is also what automation finds it by (the icon's name
// without one). Its id comes from the current id stack and `id_text`. A selected button is filled
// in the selection colour and outlined. A side that is not a positive number up to 4096 gives an
// empty widget that never reports a click. True when clicked (pointer, keyboard or automation).
bool icon_button(std::string_view id_text, std::string_view icon, float size,
                 std::string_view tooltip, bool selected = false);

}  // namespace folionix::ui::icons

namespace folionix::ui::widgets {

// The icon button behind its owner's enabled flag. The English tooltip is translated here and
// also names the button's id, so the id stays put when the language changes.
bool gated_icon_button(bool enabled, std::string_view icon, float size, std::string_view tooltip);

}  // namespace folionix::ui::widgets

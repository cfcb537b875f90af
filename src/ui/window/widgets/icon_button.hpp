#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/theme/theme.hpp"

// Square buttons that show one icon of the built-in set, drawn from the window's icon cache.
namespace folionix::ui::icons {

// Paints the named icon (the set's fallback for an unknown name) in the square of `side` points
// centred in `rect`, its corners on whole physical pixels, tinted with a straight-alpha colour.
void paint_icon(ImDrawList& painter, ImVec2 rect_min, ImVec2 rect_max, std::string_view name,
                float side, ImU32 tint);

// A button `size` points square at the cursor showing the named icon, with `tooltip` (already
// translated) while hovered; the tooltip is also what automation finds it by (the icon's name
// without one). Its id comes from the current id stack and `id_text`. A selected button is filled
// in the selection colour and outlined. A side that is not a positive number up to 4096 gives an
// empty widget that never reports a click. True when clicked (pointer, keyboard or automation).
// `accessible_name`, when given, is what automation and assistive technology find the button by
// instead of the tooltip (a row's button names its row; its tooltip need not repeat it).
// A button's own corner radius and icon side where it differs from the palette's radius and
// the side that fits the button (negative or 0: those).
struct IconButtonLook {
    float radius = -1;
    float icon_side = 0;
};
bool icon_button(std::string_view id_text, std::string_view icon, float size,
                 std::string_view tooltip, bool selected = false,
                 std::string_view accessible_name = {}, IconButtonLook look = {});

}  // namespace folionix::ui::icons

namespace folionix::ui::widgets {

// The icon button behind its owner's enabled flag. The English tooltip is translated here and
// also names the button's id, so the id stays put when the language changes.
bool gated_icon_button(bool enabled, std::string_view icon, float size, std::string_view tooltip);

// The 30-pt "chevron-left" / "chevron-right" buttons of a page pager ("Previous page", "Next
// page"), greyed when `enabled` is false. True when clicked.
bool previous_page_button(bool enabled);
bool next_page_button(bool enabled);

inline constexpr float icon_image_side = 18;
// A framed button showing only the named icon (the set's "square" for an unknown name) at
// 18 x 18 points in the text colour; `label` (already translated) is its hover text and the
// name automation finds it by. True when clicked.
bool icon_image_button(bool enabled, std::string_view icon, std::string_view label);

}  // namespace folionix::ui::widgets

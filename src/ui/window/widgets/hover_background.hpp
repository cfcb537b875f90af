#pragma once

#include <imgui.h>

#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"

// The background of a clickable tile that fades with the pointer and the button.
namespace folionix::ui::widgets {

// The tile's fill for its hover and press factors (premultiplied): an ordinary tile fades the
// hover fill in and then the pressed fill; an active one (the page shown, a chosen item) rests
// on the selection fill, leans towards the accent under the pointer and towards the soft accent
// while held.
theme::Color hover_background_fill(const theme::Palette& palette, theme::Interaction f,
                                   bool active);

// Paints that fill over the rectangle with rounded corners; nothing while it is transparent.
void hover_background(ImDrawList* draw, ImVec2 min, ImVec2 max, theme::Interaction f,
                      const theme::Palette& palette, bool active = false, float radius = 6);

}  // namespace folionix::ui::widgets

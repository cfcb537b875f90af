/*
 * Blends premultiplied palette colours by the tile's hover and press factors, then converts the
 * result to straight alpha for the draw list.
 */
#include "ui/window/widgets/hover_background.hpp"

#include "ui/frame/colour_mix.hpp"

namespace folionix::ui::widgets {

theme::Color hover_background_fill(const theme::Palette& p, theme::Interaction f, bool active) {
    // Press is mixed in last, so a full press hides the hover tone.
    if (!active) return frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
    // Even at full hover the accent's share stops at 0.16.
    const theme::Color leaning = frame::mix(p.selection_bg, p.accent, 0.16f);
    return frame::mix(frame::mix(p.selection_bg, leaning, f.hover), p.accent_soft, f.press);
}

void hover_background(ImDrawList* draw, ImVec2 min, ImVec2 max, theme::Interaction f,
                      const theme::Palette& palette, bool active, float radius) {
    const theme::Color fill = hover_background_fill(palette, f, active);
    if (fill.a == 0) return;
    draw->AddRectFilled(min, max, theme::packed(frame::straight(fill)), radius);
}

}  // namespace folionix::ui::widgets

#pragma once

#include <cstdint>
#include <optional>

#include <imgui.h>

#include "ui/theme/theme.hpp"

// The soft shadow under a home-screen card: it grows while the pointer rests on the card and
// sinks again while the card is pressed, so the card reads as lifted and then pushed.
namespace folionix::ui::widgets {

struct CardRect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool operator==(const CardRect&) const = default;
};

// What to paint: a rounded rectangle in a premultiplied colour, blurred by `blur` points.
struct ShadowPaint {
    CardRect rect;
    float radius = 0;
    theme::Color premultiplied;
    std::uint8_t blur = 0;
    bool operator==(const ShadowPaint&) const = default;
};

// Nothing when the shadow would be too faint to see (strength = hover × (1 − press) at or
// below 0.04). Otherwise the card moved 3 points down, corner radius 10, the shadow colour's
// premultiplied channels at 85 % of the strength, blurred by 14 points times the strength.
std::optional<ShadowPaint> card_shadow_paint(const CardRect& card, theme::Color shadow,
                                             float hover, float press);

// Paints the shadow of a card into `painter`, below whatever the card draws afterwards.
void card_shadow(ImDrawList& painter, const theme::Palette& palette, const CardRect& card,
                 float hover, float press);

}  // namespace folionix::ui::widgets

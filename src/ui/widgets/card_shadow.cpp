#include "ui/widgets/card_shadow.hpp"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

namespace folionix::ui::widgets {
namespace {

constexpr float kFaintestShadow = 0.04f;
constexpr float kShadowDrop = 3;
constexpr float kShadowRadius = 10;
constexpr float kShadowOpacity = 0.85f;
constexpr float kShadowBlur = 14;
// The toolkit has no blur: the shadow is built of this many nested layers, each a little
// larger and fainter, which reads as a soft edge at interface sizes.
constexpr int kBlurLayers = 6;

std::uint8_t scaled_channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

}  // namespace

std::optional<ShadowPaint> card_shadow_paint(const CardRect& card, theme::Color shadow,
                                             float hover, float press) {
    const float strength = std::clamp(hover, 0.0f, 1.0f) * (1 - std::clamp(press, 0.0f, 1.0f));
    if (!(strength > kFaintestShadow))
        return std::nullopt;
    const float k = kShadowOpacity * strength;
    const float alpha = shadow.a / 255.0f;
    ShadowPaint paint;
    paint.rect = {card.min_x, card.min_y + kShadowDrop, card.max_x, card.max_y + kShadowDrop};
    paint.radius = kShadowRadius;
    paint.premultiplied = {scaled_channel(shadow.r * alpha * k), scaled_channel(shadow.g * alpha * k),
                           scaled_channel(shadow.b * alpha * k), scaled_channel(shadow.a * k)};
    paint.blur = static_cast<std::uint8_t>(std::clamp(kShadowBlur * strength, 0.0f, 255.0f));
    return paint;
}

void card_shadow(ImDrawList& painter, const theme::Palette& palette, const CardRect& card,
                 float hover, float press) {
    const auto paint = card_shadow_paint(card, palette.shadow, hover, press);
    if (!paint)
        return;
    const theme::Color c = paint->premultiplied;
    // Back to the toolkit's straight alpha.
    const float a = c.a / 255.0f;
    const auto straight = [a](std::uint8_t channel) {
        return a > 0 ? std::min(channel / a, 255.0f) / 255.0f : 0.0f;
    };
    const float spread = paint->blur / 2.0f;
    const int layers = paint->blur == 0 ? 1 : kBlurLayers;
    for (int i = layers; i >= 1; --i) {
        // Outer layers are larger; together the layers add up to the shadow's own opacity in
        // the middle and fade out over the blur width.
        const float grow = layers == 1 ? 0 : spread * (2.0f * i / layers - 1);
        const ImVec4 colour(straight(c.r), straight(c.g), straight(c.b), a / layers);
        painter.AddRectFilled(
            ImVec2(paint->rect.min_x - grow, paint->rect.min_y - grow),
            ImVec2(paint->rect.max_x + grow, paint->rect.max_y + grow),
            ImGui::ColorConvertFloat4ToU32(colour), std::max(paint->radius + grow, 0.0f));
    }
}

}  // namespace folionix::ui::widgets

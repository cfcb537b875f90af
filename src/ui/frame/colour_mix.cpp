/*
 * Blends and scales 8-bit colours channel by channel, alpha included, and converts premultiplied
 * results to straight alpha.
 */
#include "ui/frame/colour_mix.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::frame {

namespace {

std::uint8_t blend_channel(std::uint8_t a, std::uint8_t b, float t) {
    const float v = static_cast<float>(a) * (1 - t) + static_cast<float>(b) * t + 0.5f;
    // Written as a negation so that NaN also ends up as 0 and never reaches the integer
    // conversion. The 0.5 added above makes truncation round: 0 and 255 at t 0.5 give 128.
    if (!(v > 0)) return 0;
    return static_cast<std::uint8_t>(std::min(v, 255.0f));
}

}  // namespace

theme::Color mix(theme::Color a, theme::Color b, float t) {
    return {blend_channel(a.r, b.r, t), blend_channel(a.g, b.g, t), blend_channel(a.b, b.b, t),
            blend_channel(a.a, b.a, t)};
}

theme::Color fade(theme::Color c, float t) { return mix(theme::Color{0, 0, 0, 0}, c, t); }

theme::Color scaled(theme::Color c, float factor) {
    const auto s = [factor](std::uint8_t v) {
        return static_cast<std::uint8_t>(
            std::clamp(std::round(static_cast<float>(v) * factor), 0.0f, 255.0f));
    };
    return {s(c.r), s(c.g), s(c.b), s(c.a)};
}

theme::Color straight(theme::Color p) {
    // Zero alpha would divide by zero below.
    if (p.a == 0) return {0, 0, 0, 0};
    const auto u = [a = p.a](std::uint8_t v) {
        // Adding half the alpha rounds the integer division to nearest: 64 at alpha 128 becomes
        // 16384 / 128 = 128. A channel above its alpha would pass 255 and is capped.
        return static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a));
    };
    return {u(p.r), u(p.g), u(p.b), p.a};
}

}  // namespace folionix::ui::frame

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Colours of the canvas's drawing are given premultiplied (as the painter of the page images
// blends), but the toolkit's renderer blends straight alpha: each translucent colour is turned
// back before it is handed to the draw list.
namespace folionix::ui::canvas {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// The straight-alpha colour that blends like the premultiplied one.
constexpr Rgba unpremultiplied(Rgba c) {
    if (c.a == 0) return {0, 0, 0, 0};
    const auto up = [&](std::uint8_t v) {
        const int s = (v * 255 + c.a / 2) / c.a;
        return static_cast<std::uint8_t>(std::min(s, 255));
    };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

// Every premultiplied byte times `factor`, rounded to the nearest integer ("at 60 %").
inline Rgba scaled(Rgba c, float factor) {
    const auto s = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L));
    };
    return {s(c.r), s(c.g), s(c.b), s(c.a)};
}

// The toolkit's packed colour of a premultiplied one.
constexpr std::uint32_t im_colour(Rgba premultiplied) {
    const Rgba s = unpremultiplied(premultiplied);
    return static_cast<std::uint32_t>(s.r) | static_cast<std::uint32_t>(s.g) << 8 |
           static_cast<std::uint32_t>(s.b) << 16 | static_cast<std::uint32_t>(s.a) << 24;
}

inline constexpr Rgba selection_blue{20, 115, 230, 255};
inline constexpr Rgba hover_blue{14, 81, 161, 179};
inline constexpr Rgba band_fill{2, 9, 18, 20};
inline constexpr Rgba object_fill{1, 6, 12, 13};
inline constexpr Rgba measure_blue{0x00, 0x78, 0xd6, 255};
inline constexpr Rgba snap_green{0x2e, 0x9e, 0x5c, 255};
inline constexpr Rgba white{255, 255, 255, 255};

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>

#include "ui/theme/theme.hpp"

// Colour blending of the program's own widgets. The maths is on premultiplied colours (fading
// towards transparent scales every channel); the toolkit blends straight alpha, so painters
// convert with `straight` right before the draw call.
namespace folionix::ui::frame {

// Per channel a·(1 − t) + b·t + 0.5, clamped to 0..255 and truncated.
theme::Color mix(theme::Color a, theme::Color b, float t);
// From fully transparent towards the colour.
theme::Color fade(theme::Color c, float t);
// Every channel scaled by `factor` (premultiplied: a weaker colour of the same hue).
theme::Color scaled(theme::Color c, float factor);
// The straight-alpha colour of a premultiplied one, for the toolkit's painter.
theme::Color straight(theme::Color premultiplied);

}  // namespace folionix::ui::frame

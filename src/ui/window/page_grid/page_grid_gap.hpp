#pragma once

#include <cstdint>
#include <string_view>

#include "ui/canvas/screen_geometry.hpp"
#include "ui/theme/theme.hpp"

// The round "+" badge in the gap before a card of the organise grid (and after the last): a click
// asks to insert the pages of a file there.
namespace folionix::ui::canvas {

// Radius of the badge and half the side of its hit square, points.
inline constexpr float gap_badge_radius = 9;
inline constexpr float gap_hit_half = 11;

// Draws the badge of gap `index` centred at `centre`, with a guide line of `guide_height` while
// hovered and `label` as its hover text; true when it was clicked (pointer, keyboard or driver).
bool insertion_gap(std::uint64_t index, ScreenPoint centre, float guide_height,
                   std::string_view label, const theme::Palette& palette);

}  // namespace folionix::ui::canvas

#pragma once

#include <functional>

#include <imgui.h>

#include "ui/theme/theme.hpp"

namespace folionix::ui::widgets {

// Room between a theme tile's frame and its content, in points.
inline constexpr float kThemeTileMargin = 8;

// The height of a tile's title row with the space below it, points.
float theme_tile_title_height();

// One of the tiles the light or dark theme is chosen by: a card (the card fill, corners of 6,
// an outline in the accent when it is the current choice, else in the border colour) with a
// title row, the tile's name (`label`, which names it for automation too) in semibold and
// "Active" on the current choice, over `content_size` points of the caller's content (the title
// row included). The whole tile is one control with the pointing hand. True when it was clicked
// or activated from the keyboard, the current choice included, or when `content` (given the top
// left corner below the title row) reports a click of its own.
bool theme_tile(const char* label, const theme::Palette& palette, bool selected,
                ImVec2 content_size, const std::function<bool(ImVec2 content_min)>& content);

}  // namespace folionix::ui::widgets

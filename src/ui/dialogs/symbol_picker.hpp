#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui_services/icon_set.hpp"

// The rules of the Add Symbol window: which icons its grid shows for a search text and what
// picture a picked icon becomes.
namespace folionix::ui::dialogs {

// Side in points of one tile of the symbol grid, and of the picture a pick becomes, in pixels.
inline constexpr float symbol_tile_side = 46;
inline constexpr int symbol_picture_side = 512;

// The entries whose name contains the search text, lower-cased, in table order; an empty text
// matches every entry. Names are lower-case ASCII, so a text with any other character (a space,
// a letter outside ASCII) matches none.
std::vector<icons::IconSource> symbol_matches(std::span<const icons::IconSource> table,
                                              std::string_view search);

// A colour as the picker keeps it: straight red, green, blue and alpha, 0 to 255 each.
using SymbolColour = std::array<std::uint8_t, 4>;
inline constexpr SymbolColour symbol_default_colour = {0, 0, 0, 255};

// "#rrggbb" of the colour's red, green and blue, lower-case hexadecimal.
std::string symbol_colour_text(const SymbolColour& colour);

// The icon's drawing (2-unit lines, as stored) with every "currentColor" in the colour.
std::string symbol_svg(std::string_view svg, const SymbolColour& colour);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::dialogs {

// The Add Symbol window between frames. Colour and search text outlive closing, so the window
// opens again as it was left.
struct AddSymbolWindow {
    bool open = false;
    SymbolColour colour = symbol_default_colour;
    std::string search;
    // The interface scale the window was last sized for: a new one resizes it.
    float sized_for_scale = 0;
};

}  // namespace folionix::ui::dialogs

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/canvas/canvas_colour.hpp"
#include "ui/theme/theme.hpp"

// The fixed rules of the comment and Fill & Sign tool menus: the row's measures, the background a
// row paints for its hover and press factors, and which Fill & Sign marks the menu lists.
namespace folionix::ui::tool_menus {

inline constexpr float row_width = 180;
inline constexpr float row_height = 28;
inline constexpr float row_radius = 4;
inline constexpr float icon_left = 8;
inline constexpr float icon_top = 6;
inline constexpr float icon_side = 16;
inline constexpr float label_left = 34;
inline constexpr float check_side = 14;
inline constexpr float check_from_right = 24;
inline constexpr float check_top = 7;

// The width a row's label may take: the active row keeps room for its check mark.
float label_room(float width, bool active);

// The row's background (premultiplied) for hover factor `hover` and press factor `press`, both 0
// to 1. Fully transparent means nothing is painted.
canvas::Rgba row_background(const theme::Palette& palette, float hover, float press, bool selected);

struct FillSignRow {
    std::uint8_t tool;  // ui Fill & Sign tool: 0 text … 7 initials
    std::string_view icon;
    std::string_view label;    // English
    std::string_view command;
};

// The mark rows of the Fill & Sign menu, in menu order. Signature and initials are never among
// them: the saved signature and initials have cards of their own.
std::span<const FillSignRow> fill_sign_rows();


}  // namespace folionix::ui::tool_menus

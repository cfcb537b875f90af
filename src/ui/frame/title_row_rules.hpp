#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/enums.hpp"

// Small rules of the title rows: the theme button's cycle, the launcher's text room, the palette
// rows' detail width and the icon buttons' sizes.
namespace folionix::ui::frame {

struct ThemeButton {
    std::string_view icon;
    std::string_view name;     // English; translated when shown
    std::string_view command;  // what a click runs: the next theme in the cycle
};

// System → light → dark → system.
ThemeButton theme_button_for(settings::ThemePreference theme);

// The horizontal room of the launcher's placeholder between its icon and its shortcut text.
struct TextRoom {
    float left = 0, right = 0;
};
TextRoom launcher_text_room(float launcher_left, float launcher_right, float shortcut_width);

// The widest a palette row's detail text may be; 0 when the row leaves no room.
float palette_detail_limit(float row_width);
inline constexpr std::size_t palette_detail_chars = 160;

// Icon buttons: a side they can be drawn at, the icon inside, and the icon's square snapped to
// whole physical pixels.
bool valid_icon_button_side(float side);
float icon_side_in_button(float button_side, float press);
struct SnappedSquare {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    std::uint32_t pixels_wide = 0, pixels_high = 0;
};
SnappedSquare snap_icon_square(float centre_x, float centre_y, float side, float pixels_per_point);

}  // namespace folionix::ui::frame

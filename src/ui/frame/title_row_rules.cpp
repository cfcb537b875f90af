/*
 * Derives display values for the title rows from plain arguments, without shared state: a theme's
 * icon and next command, a text span, a width limit and icon sizes.
 */
#include "ui/frame/title_row_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::frame {

ThemeButton theme_button_for(settings::ThemePreference theme) {
    switch (theme) {
        case settings::ThemePreference::Light:
            return {"sun", "Light gray", "view.theme.dark"};
        case settings::ThemePreference::Dark:
            return {"moon", "Dark gray", "view.theme.system"};
        case settings::ThemePreference::System:
            break;
    }
    return {"monitor", "Use system setting", "view.theme.light"};
}

TextRoom launcher_text_room(float launcher_left, float launcher_right, float shortcut_width) {
    TextRoom room;
    // Clamping both edges lets the room shrink to nothing but not turn inside out: a launcher from
    // 100 to 130 with a 50-point shortcut gives 100 to 100.
    room.right = std::max(launcher_left, launcher_right - 12 - shortcut_width - 10);
    room.left = std::min(launcher_left + 34, room.right);
    return room;
}

float palette_detail_limit(float row_width) {
    // A row of 400 gives 168; from about 524 the limit stays at 220.
    const float limit = std::min(220.0f, std::max(0.42f * row_width, 0.0f));
    return std::isnormal(limit) && limit > 0 ? limit : 0;
}

bool valid_icon_button_side(float side) {
    return std::isfinite(side) && side > 0 && side <= 4096;
}

float icon_side_in_button(float button_side, float press) {
    // The resting size is rounded before the press shrinks it: side 28 gives 14, and 12.88 at
    // press 1.
    return std::round(button_side / 2) * (1 - 0.08f * press);
}

SnappedSquare snap_icon_square(float cx, float cy, float side, float s) {
    const float r = side / 2;
    const auto snap = [s](float v) { return std::round(v * s) / s; };
    const auto pixels = [](float v) -> std::uint32_t {
        // The largest 32-bit value has no exact float, so the bound is applied in double before
        // the cast. NaN fails the test below and gives 0.
        const double p = std::round(static_cast<double>(v));
        if (!(p > 0)) return 0;
        return static_cast<std::uint32_t>(
            std::min(p, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
    };
    // Edges are snapped rather than the side, so the pixel size can depend on position. Centre 10
    // and side 15 at scale 1.5 put the edges at 3.75 and 26.25 pixels, which become 4 and 26: 22
    // pixels wide.
    SnappedSquare q{snap(cx - r), snap(cy - r), snap(cx + r), snap(cy + r)};
    q.pixels_wide = pixels((q.max_x - q.min_x) * s);
    q.pixels_high = pixels((q.max_y - q.min_y) * s);
    return q;
}

}  // namespace folionix::ui::frame

/*
 * Checks the size, text room and colour rules of the title row by calling them with fixed values
 * and comparing the results with worked numbers. The theme test instead feeds each button's
 * command back in as the next preference, so it walks the whole cycle. Limits get their own cases:
 * negative, infinite and oversized input, and fades of 0 and 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/frame/colour_mix.hpp"
#include "ui/frame/title_row_rules.hpp"

namespace folionix::ui::frame {
namespace {

using settings::ThemePreference;

TEST(ThemeButton, ThreeClicksComeBackToTheStart) {
    ThemePreference theme = ThemePreference::Light;
    std::vector<std::string_view> icons;
    for (int i = 0; i < 3; ++i) {
        const ThemeButton button = theme_button_for(theme);
        icons.push_back(button.icon);
        // A command that names neither dark nor light counts as System; the icon of the next round
        // then shows which preference the click led to.
        theme = button.command == "view.theme.dark"    ? ThemePreference::Dark
                : button.command == "view.theme.light" ? ThemePreference::Light
                                                       : ThemePreference::System;
    }
    EXPECT_EQ(theme, ThemePreference::Light);
    EXPECT_EQ(icons, (std::vector<std::string_view>{"sun", "moon", "monitor"}));
}

TEST(Launcher, PlaceholderRoomSitsBetweenIconAndShortcut) {
    TextRoom room = launcher_text_room(100, 360, 40);
    EXPECT_FLOAT_EQ(room.left, 134);
    EXPECT_FLOAT_EQ(room.right, 298);
    // without a shortcut the text may run to 22 points before the edge
    EXPECT_FLOAT_EQ(launcher_text_room(100, 360, 0).right, 338);
    // a shortcut wider than the launcher leaves an empty room at the left edge
    room = launcher_text_room(100, 360, 400);
    // 360 - 22 - 400 would put the right end at -62, left of the launcher, so both ends fall back
    // to 100.
    EXPECT_FLOAT_EQ(room.left, 100);
    EXPECT_FLOAT_EQ(room.right, 100);
}

TEST(PaletteRows, DetailNeverTakesMoreThan220Points) {
    EXPECT_FLOAT_EQ(palette_detail_limit(1000), 220);
    EXPECT_FLOAT_EQ(palette_detail_limit(100), 42);
    EXPECT_FLOAT_EQ(palette_detail_limit(0), 0);
    EXPECT_FLOAT_EQ(palette_detail_limit(-5), 0);
}

TEST(IconButtons, SideAndIconSize) {
    for (float bad : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 4096.5f}) {
        EXPECT_FALSE(valid_icon_button_side(bad)) << bad;
    }
    EXPECT_TRUE(valid_icon_button_side(4096));
    EXPECT_FLOAT_EQ(icon_side_in_button(25, 0), 13);  // 12.5 rounds away from zero
    EXPECT_FLOAT_EQ(icon_side_in_button(28, 0), 14);
    // 12.88 is 14 × 0.92, so a shrunken icon may have a fractional side.
    EXPECT_FLOAT_EQ(icon_side_in_button(28, 1), 12.88f);
}

TEST(IconButtons, IconSquareLandsOnWholePixels) {
    // The corner lies at 10.3 - 8 = 2.3 points, which is 3.45 pixels at scale 1.5. It moves to
    // pixel 3, back at 2 points, and 16 points cover 24 pixels.
    const SnappedSquare q = snap_icon_square(10.3f, 10.3f, 16, 1.5f);
    EXPECT_FLOAT_EQ(q.min_x, 2);
    EXPECT_FLOAT_EQ(q.max_x, 18);
    EXPECT_EQ(q.pixels_wide, 24u);
    EXPECT_EQ(snap_icon_square(0, 0, -4, 1).pixels_wide, 0u);
}

TEST(ColourMix, RoundsAndFadesPremultiplied) {
    const theme::Color hover = theme::rgb(0xf0f0f3);
    EXPECT_EQ(mix(hover, hover, 0.3f), hover);
    EXPECT_EQ(fade(hover, 0), (theme::Color{0, 0, 0, 0}));
    EXPECT_EQ(fade(hover, 1), hover);
    // 84 % selected and 16 % accent, the selected button's hover tone
    const theme::Color tone = mix(theme::rgb(0xe3ecfd), theme::rgb(0x1b63e0), 0.16f);
    EXPECT_EQ(tone, theme::rgb(0xc3d6f8));
    // Alpha is scaled along with the colour channels: 255 × 0.45 = 114.75 gives 115.
    EXPECT_EQ(scaled(theme::rgb(0x1b63e0), 0.45f), (theme::Color{12, 45, 101, 115}));
    // half-faded white is half-transparent white again for the toolkit
    EXPECT_EQ(straight(fade(theme::rgb(0xffffff), 0.5f)), (theme::Color{255, 255, 255, 128}));
}

}  // namespace
}  // namespace folionix::ui::frame

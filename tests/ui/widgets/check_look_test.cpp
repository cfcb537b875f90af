/*
 * Checks how a check box's fill, outline and corner radius are adjusted to the light or dark
 * palette. Each table row gives themed_check_look a starting look and compares the four resulting
 * values one by one, so a failure names the row and the value. Expected colours are taken from the
 * palettes themselves, so changing a palette colour doesn't by itself mean editing the table.
 */
#include <gtest/gtest.h>

#include "ui/widgets/check_look.hpp"

namespace folionix::ui::widgets {
namespace {

TEST(CheckLook, LightAndDarkThemesAdjustFillOutlineAndRadius) {
    const theme::Palette light = theme::palette_for(false);
    const theme::Palette dark = theme::palette_for(true);
    // The light field colour, which the last row also uses under the dark palette.
    const theme::Color white = light.input_bg;
    const theme::Color drawn_outline = theme::rgb(0x123456);
    struct Case {
        const char* what;
        theme::Palette palette;
        CheckLook in;
        // Without a value the look keeps its own rounding; 0 is a real radius and gives square
        // corners.
        std::optional<std::uint8_t> radius;
        bool disabled;
        CheckLook out;
    };
    // An outline counts as missing when its width is zero or negative or its colour is fully
    // transparent. Both parts are then replaced: width 2 with a transparent colour becomes 1, and
    // width -1 loses its visible colour too.
    const Case cases[] = {
        {"light: white box greys, missing outline in the secondary text colour", light,
         {white, 0, theme::rgb(0, 0), 4}, std::nullopt, false,
         {light.hover_bg, 1, light.text_secondary, 4}},
        {"light, disabled: the quieter outline", light, {white, 0, theme::rgb(0, 0), 4}, std::nullopt,
         true, {light.hover_bg, 1, light.border, 4}},
        {"a transparent outline counts as none", light, {white, 2, theme::rgb(0xffffff, 0), 4}, 3,
         false, {light.hover_bg, 1, light.text_secondary, 3}},
        {"an outline the theme draws stays; a non-white fill stays", light,
         {theme::rgb(0xeeeeee), 1.5f, drawn_outline, 4}, std::nullopt, false,
         {theme::rgb(0xeeeeee), 1.5f, drawn_outline, 4}},
        {"dark: the fill stays even when it equals the field colour, outline still added", dark,
         {dark.input_bg, 0, theme::rgb(0, 0), 4}, 0, false, {dark.input_bg, 1, dark.text_secondary, 0}},
        {"dark, white fill is not light-theme white", dark, {white, -1, drawn_outline, 4}, std::nullopt,
         true, {white, 1, dark.border, 4}},
    };
    for (const Case& c : cases) {
        const CheckLook got = themed_check_look(c.in, c.palette, c.radius, c.disabled);
        EXPECT_EQ(got.fill, c.out.fill) << c.what;
        EXPECT_EQ(got.border_width, c.out.border_width) << c.what;
        EXPECT_EQ(got.border, c.out.border) << c.what;
        EXPECT_EQ(got.rounding, c.out.rounding) << c.what;
    }
}

}  // namespace
}  // namespace folionix::ui::widgets

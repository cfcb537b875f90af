/*
 * Checks the interface theme from its colour tables up to what the toolkit shows. Pure functions
 * are compared with tables of expected values, while the effects on style, font atlas, cursor and
 * wheel run inside a toolkit context made afresh for each test. The desktop's own theme is covered
 * by parsing sample replies, by an environment variable that answers in its place, and by a watch
 * polled with made-up times. The last test finds the shapes of a theme preview by their corners
 * and checks their geometry and colours.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ui/theme/platform_theme.hpp"
#include "ui/theme/theme.hpp"
#include "ui/theme/theme_preview.hpp"
#include "ui/theme/wheel_speed.hpp"

namespace folionix::ui::theme {
namespace {

// Every colour of both palettes, by field, as the interface's design gives them.
TEST(ThemePalette, ColoursOfBothThemes) {
    // The pointer to member lets one loop read the same field from both palettes, and the name
    // beside it identifies the row in a failure.
    struct Row {
        const char* field;
        Color Palette::*member;
        Color light;
        Color dark;
    };
    const Row rows[] = {
        {"chrome_bg", &Palette::chrome_bg, rgb(0xe9e9eb), rgb(0x1b1b1e)},
        {"panel_bg", &Palette::panel_bg, rgb(0xffffff), rgb(0x26262a)},
        {"header_bg", &Palette::header_bg, rgb(0xffffff), rgb(0x26262a)},
        {"canvas_bg", &Palette::canvas_bg, rgb(0xf1f1f3), rgb(0x19191c)},
        {"popup_bg", &Palette::popup_bg, rgb(0xffffff), rgb(0x2e2e33)},
        {"border", &Palette::border, rgb(0xdadade), rgb(0x3c3c43)},
        {"separator", &Palette::separator, rgb(0xe8e8eb), rgb(0x333339)},
        {"text", &Palette::text, rgb(0x222226), rgb(0xececef)},
        {"text_secondary", &Palette::text_secondary, rgb(0x5e5e66), rgb(0xaeaeb6)},
        {"text_muted", &Palette::text_muted, rgb(0x6b6b73), rgb(0x97979e)},
        {"icon", &Palette::icon, rgb(0x44444b), rgb(0xd4d4da)},
        {"hover_bg", &Palette::hover_bg, rgb(0xf0f0f3), rgb(0x34343a)},
        {"pressed_bg", &Palette::pressed_bg, rgb(0xe4e4e9), rgb(0x3e3e45)},
        {"accent_soft", &Palette::accent_soft, rgb(0xe6eefd), rgb(0x233a63)},
        {"accent", &Palette::accent, rgb(0x1b63e0), rgb(0x4b8bf5)},
        {"accent_text", &Palette::accent_text, rgb(0x1755c4), rgb(0x8cb6fa)},
        {"selection_bg", &Palette::selection_bg, rgb(0xe3ecfd), rgb(0x243657)},
        {"input_bg", &Palette::input_bg, rgb(0xffffff), rgb(0x1e1e22)},
        {"accent_fill", &Palette::accent_fill, rgb(0x1b63e0), rgb(0x3d7dee)},
        {"shadow", &Palette::shadow, Color{0, 0, 0, 0x22}, Color{0, 0, 0, 0x78}},
    };
    // The count is of the rows here, not of the palette's fields, so a new colour needs both its
    // own row and a new number.
    static_assert(sizeof(rows) / sizeof(rows[0]) == 20);
    const Palette light = palette_for(false);
    const Palette dark = palette_for(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        EXPECT_EQ(light.*r.member, r.light);
        EXPECT_EQ(dark.*r.member, r.dark);
    }
    EXPECT_EQ(light.radius, 6);
    EXPECT_EQ(dark.radius, 6);
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(dark.dark);
    // Colours of the toolkit's own packing: red in the low byte.
    EXPECT_EQ(packed(rgb(0x112233, 0x44)), 0x44332211u);
    // rgba keeps the reading order, red 0x11 in the top byte and alpha 0x44 in the lowest, which
    // is the reverse of the packed form.
    EXPECT_EQ(rgba(rgb(0x112233, 0x44)), 0x11223344u);
}

TEST(ThemeMode, ResolvesAgainstThePlatform) {
    struct Case {
        ThemeMode mode;
        // Empty when the platform gives no answer, which is not the same as an answer of light.
        std::optional<bool> platform;
        bool dark;
    };
    // Only System looks at the platform, and it falls back to light without an answer. Light and
    // Dark hold even where the platform says the opposite.
    const Case cases[] = {
        {ThemeMode::System, std::nullopt, false}, {ThemeMode::System, false, false},
        {ThemeMode::System, true, true},          {ThemeMode::Light, true, false},
        {ThemeMode::Light, std::nullopt, false},  {ThemeMode::Dark, false, true},
        {ThemeMode::Dark, std::nullopt, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(effective_dark(c.mode, c.platform), c.dark)
            << static_cast<int>(c.mode) << " " << c.platform.value_or(false);
    }
}

TEST(ThemeMode, CommandsAndLabels) {
    EXPECT_EQ(mode_for_command("view.theme.system"), ThemeMode::System);
    EXPECT_EQ(mode_for_command("view.theme.light"), ThemeMode::Light);
    EXPECT_EQ(mode_for_command("view.theme.dark"), ThemeMode::Dark);
    EXPECT_EQ(mode_for_command("view.theme"), std::nullopt);  // a switch, not a mode
    EXPECT_EQ(mode_for_command("view.theme.darker"), std::nullopt);
    // The argument is whether dark is showing now. The result is an explicit mode, so toggling
    // leaves System behind.
    EXPECT_EQ(toggled_mode(false), ThemeMode::Dark);
    EXPECT_EQ(toggled_mode(true), ThemeMode::Light);
    EXPECT_EQ(mode_label(ThemeMode::System), "Use system setting");
    EXPECT_EQ(mode_label(ThemeMode::Light), "Light");
    EXPECT_EQ(mode_label(ThemeMode::Dark), "Dark");
}

// Each card previews its own theme whatever the interface shows.
TEST(ThemeMode, CardPreviewsKeepTheirTheme) {
    EXPECT_TRUE(preview_palette(dark_variants).dark);
    EXPECT_FALSE(preview_palette(light_variants).dark);
    // Without any variants to judge by, the preview falls back to the light palette.
    EXPECT_FALSE(preview_palette({}).dark);
    EXPECT_EQ(light_variants[0].label, "Light gray");
    EXPECT_EQ(dark_variants[0].label, "Dark gray");
}

TEST(ThemeText, CoverageToOpacity) {
    const auto light = text_opacity_table(false);
    const auto dark = text_opacity_table(true);
    // Half coverage: 0.5^0.75 (about 0.59) on light, 0.75 on dark.
    EXPECT_EQ(light[128], 152);
    EXPECT_EQ(dark[128], 192);
    // The ends are fixed so that uncovered pixels stay clear and fully covered ones stay solid.
    // Between them the table may not fall, or a glyph's smoothed edge would show a more covered
    // pixel fainter than its neighbour.
    for (const auto* t : {&light, &dark}) {
        EXPECT_EQ((*t)[0], 0);
        EXPECT_EQ((*t)[255], 255);
        for (int i = 1; i < 256; ++i)
            EXPECT_GE((*t)[i], (*t)[i - 1]) << i;
    }
}

// Gives each test its own context, so a theme applied in one does not reach the next. No frame is
// started here; tests that need frames set up the display and fonts themselves.
class ThemeToolkit : public ::testing::Test {
  protected:
    void SetUp() override { ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(); }
};

TEST_F(ThemeToolkit, PaletteFollowsTheLastApply) {
    EXPECT_EQ(palette(), palette_for(false));  // before any theme: light
    apply(true);
    EXPECT_EQ(palette(), palette_for(true));
    apply(false);
    EXPECT_EQ(palette(), palette_for(false));

    // Another context has had no theme applied.
    ImGuiContext* first = ImGui::GetCurrentContext();
    apply(true);
    ImGuiContext* second = ImGui::CreateContext();
    // Creating a context while another is current leaves the older one current, so the switch has
    // to be made explicitly.
    ImGui::SetCurrentContext(second);
    EXPECT_EQ(palette(), palette_for(false));
    ImGui::DestroyContext(second);
    // Destroying the current context leaves none current. The first must be put back before
    // palette() is asked again, and TearDown destroys whichever context is current.
    ImGui::SetCurrentContext(first);
    EXPECT_EQ(palette(), palette_for(true));
}

TEST_F(ThemeToolkit, StyleOfEachTheme) {
    apply(true);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The style stores colours as floats, so they are packed to 32 bits first and compared with
    // the palette byte for byte.
    const auto col = [&](ImGuiCol c) { return ImGui::ColorConvertFloat4ToU32(style.Colors[c]); };
    const Palette p = palette_for(true);
    EXPECT_EQ(col(ImGuiCol_Text), packed(p.text));
    EXPECT_EQ(col(ImGuiCol_WindowBg), packed(p.panel_bg));
    EXPECT_EQ(col(ImGuiCol_PopupBg), packed(p.popup_bg));
    EXPECT_EQ(col(ImGuiCol_Border), packed(p.border));
    EXPECT_EQ(col(ImGuiCol_Separator), packed(p.separator));
    EXPECT_EQ(col(ImGuiCol_FrameBg), packed(p.input_bg));
    EXPECT_EQ(col(ImGuiCol_ButtonHovered), packed(p.hover_bg));
    EXPECT_EQ(col(ImGuiCol_ButtonActive), packed(p.pressed_bg));
    EXPECT_EQ(col(ImGuiCol_Header), packed(p.selection_bg));
    // Zero alpha lets the panel show through a resting button, so only the hovered and pressed
    // colours ever paint it.
    EXPECT_EQ(style.Colors[ImGuiCol_Button].w, 0.0f);  // flat until hovered
    EXPECT_EQ(style.FrameRounding, 6);
    EXPECT_EQ(style.WindowRounding, 10);
    EXPECT_EQ(style.PopupRounding, 8);
    EXPECT_EQ(style.FrameBorderSize, 0);
    EXPECT_EQ(style.WindowBorderSize, 1);
    EXPECT_EQ(style.ItemSpacing.x, 8);
    EXPECT_EQ(style.ItemSpacing.y, 6);
    EXPECT_EQ(style.FramePadding.x, 10);
    EXPECT_EQ(style.FramePadding.y, 5);
    EXPECT_EQ(style.ScrollbarSize, 8);
}

// Light, dark, light again leaves exactly the light style: nothing of the dark theme survives.
TEST_F(ThemeToolkit, SwitchingBackRestoresTheStyle) {
    apply(false);
    // This has to be a copy. GetStyle returns a reference to the live style, which the next apply
    // would change under the comparison.
    const ImGuiStyle light = ImGui::GetStyle();
    apply(true);
    EXPECT_NE(std::memcmp(light.Colors, ImGui::GetStyle().Colors, sizeof(light.Colors)), 0);
    // Alpha is not a theme colour, so its return to the old value shows that apply resets more of
    // the style than the colours it sets.
    ImGui::GetStyle().Alpha = 0.5f;  // a change made between the two
    apply(false);
    const ImGuiStyle& again = ImGui::GetStyle();
    EXPECT_EQ(std::memcmp(light.Colors, again.Colors, sizeof(light.Colors)), 0);
    EXPECT_EQ(again.Alpha, light.Alpha);
    EXPECT_EQ(again.WindowRounding, light.WindowRounding);
    EXPECT_EQ(again.ItemSpacing.x, light.ItemSpacing.x);
}

TEST_F(ThemeToolkit, TextOpacityFromCoverage) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the colour pixels also builds the atlas, which fills the coverage pixels that the
    // test overwrites below.
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    // The built-in font is a bitmap font; every coverage level is written in by hand.
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    ASSERT_GE(n, 256u);
    // The cast wraps at 256, so pixel 255 gets coverage 255 and pixel 256 starts again at 0.
    // Within the first 256 pixels the index is therefore the coverage itself, which is what the
    // checks below rely on. The assertion above makes sure that there are that many.
    for (std::size_t i = 0; i < n; ++i)
        atlas.TexPixelsAlpha8[i] = static_cast<std::uint8_t>(i);
    // Going back to light shows that opacity is worked out from the coverage each time and not
    // from the previous opacity. Coverage 128 must give 152, then 192, then 152 again.
    for (const bool dark : {false, true, false}) {
        apply_text_opacity(atlas, dark);
        const auto table = text_opacity_table(dark);
        for (std::size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(atlas.TexPixelsRGBA32[i], IM_COL32(255, 255, 255, table[i])) << dark << i;
        }
    }

    // Once uploaded the colour pixels go; the next upload makes them again from the coverage,
    // which the toolkit's own conversion alone would leave at full opacity.
    drop_uploaded_colour_pixels(atlas);
    EXPECT_EQ(atlas.TexPixelsRGBA32, nullptr);
    EXPECT_TRUE(atlas.IsBuilt());
    // The atlas still counts as built, so this call only converts the coverage to white pixels
    // again and does not rasterise the font, which would overwrite the levels written by hand.
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    apply_text_opacity(atlas, true);
    const auto table = text_opacity_table(true);
    for (std::size_t i = 0; i < 256; ++i)
        ASSERT_EQ(atlas.TexPixelsRGBA32[i], IM_COL32(255, 255, 255, table[i])) << i;
}

// The pointer over a button, a disabled button and the window's empty space.
TEST_F(ThemeToolkit, PointingHandOverInteractiveWidgets) {
    ImGuiIO& io = ImGui::GetIO();
    // No settings file, so window state is neither read from disk nor left there by the test.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 300);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The atlas has to be built before the first NewFrame, which refuses to start without its
    // fonts.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    apply(false);
    // Draws the same window twice with the pointer held still and returns the cursor chosen in the
    // second frame.
    const auto cursor_at = [&](ImVec2 pointer) {
        ImGuiMouseCursor cursor = ImGuiMouseCursor_None;
        for (int i = 0; i < 2; ++i) {  // hovering is known from the second frame
            io.MousePos = pointer;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 300));
            ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::SetCursorPos(ImVec2(10, 10));
            ImGui::Button("on", ImVec2(100, 30));
            ImGui::SetCursorPos(ImVec2(10, 60));
            ImGui::BeginDisabled();
            ImGui::Button("off", ImVec2(100, 30));
            ImGui::EndDisabled();
            ImGui::End();
            // Runs after the widgets, when the frame knows what is hovered, and before the cursor
            // is read. NewFrame sets the cursor back to the arrow, so the hand has to be asked for
            // again in each frame.
            point_at_widgets();
            cursor = ImGui::GetMouseCursor();
            ImGui::EndFrame();
        }
        return cursor;
    };
    // The first button spans 10 to 40 down the window and the disabled one 60 to 90, so heights 25
    // and 75 fall in the middle of each.
    EXPECT_EQ(cursor_at(ImVec2(50, 25)), ImGuiMouseCursor_Hand);
    EXPECT_EQ(cursor_at(ImVec2(50, 75)), ImGuiMouseCursor_Arrow);
    EXPECT_EQ(cursor_at(ImVec2(300, 200)), ImGuiMouseCursor_Arrow);
}

// One wheel line over a list scrolls it by the scroll-speed setting's points (50, 100, 200), at
// the interface zoom; a Ctrl-wheel is left to the zooms.
TEST_F(ThemeToolkit, AWheelLineScrollsAListByTheSettingsPoints) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 900);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.MousePos = ImVec2(200, 200);
    // Returns how far one wheel event moves the list. The first frame sends it back to the top,
    // since the window and its scroll outlive each call, the second lets that and the content
    // height take effect, and the third delivers the wheel.
    const auto scrolled = [&](float wheel, float line_points, float zoom, bool ctrl) {
        float y = 0;
        for (int frame = 0; frame < 3; ++frame) {  // hovering is known from the second frame
            if (frame == 2) {
                io.MouseWheel = wheel;
                // The speed has to be set after the wheel value is in place and before NewFrame,
                // which turns the wheel into scrolling.
                set_toolkit_wheel_speed(io, line_points, zoom, ctrl);
            }
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 900));
            ImGui::Begin("list", nullptr, ImGuiWindowFlags_NoDecoration);
            if (frame == 0) ImGui::SetScrollY(0);
            // 5000 points in a window of 900 leave far more room than the largest case scrolls, so
            // no result is cut off at the end of the list.
            ImGui::Dummy(ImVec2(100, 5000));
            y = ImGui::GetScrollY();
            ImGui::End();
            ImGui::EndFrame();
        }
        return y;
    };
    struct Case {
        float wheel, points, zoom;
        bool ctrl;
        float expected;
    };
    // A negative wheel scrolls down: one line at 100 points and zoom 2 gives 200. With Ctrl the
    // setting is not used, and 65 is the toolkit's own step of five lines of its 13-point font.
    // The flag goes only to the function, not to the toolkit's key state, so the list still moves.
    const Case cases[] = {
        {-1, 50, 1, false, 50},   {-1, 100, 1, false, 100}, {-1, 200, 1, false, 200},
        {-2, 100, 1, false, 200}, {-1, 100, 2, false, 200}, {-1, 200, 1, true, 65},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(scrolled(c.wheel, c.points, c.zoom, c.ctrl), c.expected, 0.5)
            << c.points << " points, zoom " << c.zoom << (c.ctrl ? ", Ctrl" : "");
    }
}

// In a portal reply 1 means dark and 2 light, inside one or two layers of brackets. The number is
// read whole, so 12 is not taken for a 1.
TEST(PlatformTheme, Answers) {
    EXPECT_EQ(dark_from_portal_reply("(<<uint32 1>>,)\n"), true);
    EXPECT_EQ(dark_from_portal_reply("(<uint32 2>,)\n"), false);
    EXPECT_EQ(dark_from_portal_reply("(<<uint32 0>>,)\n"), std::nullopt);  // no preference
    EXPECT_EQ(dark_from_portal_reply("(<<uint32 12>>,)\n"), std::nullopt);
    EXPECT_EQ(dark_from_portal_reply(""), std::nullopt);

    EXPECT_EQ(dark_from_color_scheme("'prefer-dark'\n"), true);
    EXPECT_EQ(dark_from_color_scheme("'prefer-light'\n"), false);
    // Unlike the portal's 0, this setting's default counts as an answer, light. The name must
    // match in full, so prefer-dark-ish gives none.
    EXPECT_EQ(dark_from_color_scheme("'default'\n"), false);
    EXPECT_EQ(dark_from_color_scheme("'prefer-dark-ish'"), std::nullopt);

    EXPECT_EQ(dark_from_override(nullptr), std::nullopt);
    EXPECT_EQ(dark_from_override("dark"), std::optional<bool>{true});
    EXPECT_EQ(dark_from_override("light"), std::optional<bool>{false});
    // Two layers tell two cases apart. An empty outer value means there is no override and the
    // desktop is asked; an outer value holding an empty inner one means the override itself says
    // that the desktop has no answer.
    const std::optional<std::optional<bool>> no_answer{std::optional<bool>{}};
    EXPECT_EQ(dark_from_override("none"), no_answer);
    EXPECT_EQ(dark_from_override("Dark"), std::nullopt);  // not an override: ask the desktop
}

TEST(PlatformTheme, AnimationAnswers) {
    EXPECT_EQ(bool_from_settings_reply("(<<true>>,)\n"), true);
    EXPECT_EQ(bool_from_settings_reply("(<false>,)\n"), false);
    EXPECT_EQ(bool_from_settings_reply("true\n"), true);
    EXPECT_EQ(bool_from_settings_reply("false"), false);
    // A number is not taken for a boolean, even a 1 in the same wrapping.
    EXPECT_EQ(bool_from_settings_reply("(<<uint32 1>>,)"), std::nullopt);
    EXPECT_EQ(bool_from_settings_reply(""), std::nullopt);
}

// The override answers for the desktop, so tests never depend on the machine's theme.
TEST(PlatformTheme, OverrideReplacesTheDesktop) {
    const char* saved = std::getenv(platform_theme_variable);
    // Copied before the first setenv, which may invalidate the pointer from getenv. After this the
    // pointer is only tested for null.
    const std::string before = saved ? saved : "";
    setenv(platform_theme_variable, "dark", 1);
    EXPECT_EQ(query_platform_dark(), true);
    setenv(platform_theme_variable, "light", 1);
    EXPECT_EQ(query_platform_dark(), false);
    setenv(platform_theme_variable, "none", 1);
    EXPECT_EQ(query_platform_dark(), std::nullopt);
    // The environment belongs to the whole process, so later tests would see the last override. A
    // variable that was not set before is removed, not set to some value.
    if (saved) {
        setenv(platform_theme_variable, before.c_str(), 1);
    } else {
        unsetenv(platform_theme_variable);
    }
}

TEST(PlatformTheme, WatchAsksAtMostEveryTwoSeconds) {
    std::vector<std::optional<bool>> answers = {true, std::nullopt, false};
    std::size_t asked = 0;
    // Each call takes the next answer and counts itself, and calls past the end repeat the last
    // one. The false makes the watch ask within poll, so the count is exact as soon as poll
    // returns.
    PlatformThemeWatch watch([&]() { return answers[std::min(asked++, answers.size() - 1)]; },
                             false);
    // Times are in seconds. The reads fall at 10, 12 and 14.5; 11.9 comes too soon after 10 and
    // gets the kept answer.
    EXPECT_EQ(watch.poll(10), true);
    EXPECT_EQ(watch.poll(11.9), true);  // kept between reads
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(watch.poll(12), std::nullopt);  // no answer replaces the last: light
    EXPECT_EQ(watch.poll(14.5), false);
    EXPECT_EQ(asked, 3u);
}

// Without the second argument the question is asked off the calling thread, so the first polls may
// return empty.
TEST(PlatformTheme, WatchInTheBackgroundDeliversLater) {
    PlatformThemeWatch watch([] { return std::optional<bool>{true}; });
    std::optional<bool> seen;
    // Waits about a second at most, 200 rounds of 5 ms, and stops at the first answer. The time
    // passed stays 0, so delivery cannot depend on the two-second interval running out.
    for (int i = 0; i < 200 && !seen; ++i) {
        seen = watch.poll(0);
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(seen, true);
}

}  // namespace
}  // namespace folionix::ui::theme

namespace folionix::ui::theme {
namespace {

// A preview 203 px wide: side panels of 32 and 45 px (rounded), a page of 83 by 63.91 px
// centred in the 126 px between them.
TEST(ThemePreview, GeometryAndColoursOfTheOfferedTheme) {
    const Palette p = preview_palette(dark_variants);
    const std::vector<PreviewShape> shapes = preview_shapes(203, p);
    // Looks a shape up by its top left corner, within a thousandth of a pixel as some positions
    // are fractions. It returns the first match or null, and the pointer stays valid only while
    // the vector is unchanged.
    const auto find = [&](float x0, float y0) -> const PreviewShape* {
        for (const PreviewShape& s : shapes)
            if (std::abs(s.x0 - x0) < 1e-3f && std::abs(s.y0 - y0) < 1e-3f)
                return &s;
        return nullptr;
    };
    // Assertions, not expectations, guard the shapes, because the lines after them would read
    // through a null pointer or an empty vector.
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes.front().x1, 203);
    EXPECT_EQ(shapes.front().y1, preview_height);
    EXPECT_EQ(shapes.front().fill, rgb(0x26262a));  // the dark theme's panels

    const PreviewShape* left = find(0, 25);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->x1, 32);
    // 203 less the right panel's 45 puts its left edge at 158, the figure used again for the page
    // below.
    const PreviewShape* right = find(203 - 45, 25);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->x1, 203);

    // The second thumbnail sits on the selection, 2 px larger on every side.
    const PreviewShape* highlight = find(6, 55);
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->fill, p.selection_bg);
    // From 6 to 26 and 55 to 79, the highlight leaves a thumbnail of 16 by 20 px once 2 px are
    // taken off each side.
    EXPECT_EQ(highlight->x1, 26);
    EXPECT_EQ(highlight->y1, 79);
    const PreviewShape* thumb = find(8, 57);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->fill, rgb(0xffffff));  // pages are white in both themes
    EXPECT_EQ(thumb->outline, p.border);

    const float page_w = 83 * 0.77f;
    // Centres the page between the panels' inner edges at 32 and 158: (190 - 63.91) / 2 = 63.045,
    // so it runs to 126.955 and its middle is at 95.
    const float px = (32 + 158 - page_w) / 2;
    const PreviewShape* page = find(px, 30);
    ASSERT_TRUE(page);
    EXPECT_NEAR(page->x1 - page->x0, page_w, 1e-3);
    EXPECT_EQ(page->y1, 113);
    // The shadow is found 1 px right of and below the page's own corner, so the two lookups cannot
    // return the same shape.
    const PreviewShape* shadow = find(px + 1, 31);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->fill, p.shadow);
    // The fourth text line is a paragraph's short last line.
    const PreviewShape* short_line = find(px + 6, 30 + 15 + 18);
    ASSERT_TRUE(short_line);
    // Text is indented 6 px but its length is measured from the page's edge: 45% of 63.91 ends
    // this line at about 91.8.
    EXPECT_NEAR(short_line->x1, px + page_w * 0.45f, 1e-3);
    // Lines are 6 px apart and the first is 15 px below the page's top, so the third is at 12 and
    // the fourth at 18 beyond that.
    const PreviewShape* long_line = find(px + 6, 30 + 15 + 12);
    ASSERT_TRUE(long_line);
    EXPECT_NEAR(long_line->x1, px + page_w * 0.8f, 1e-3);
}

}  // namespace
}  // namespace folionix::ui::theme

#include <gtest/gtest.h>

#include "ui/frame/crop_point.hpp"
#include "ui/frame/floating_look.hpp"
#include "ui/widgets/card_shadow.hpp"

namespace folionix::ui {
namespace {

TEST(CardShadowPaint, StrengthFollowsHoverAndPress) {
    const theme::Color shadow = theme::rgb(0x000000, 0x78);
    const widgets::CardRect card{10, 20, 110, 80};
    // Fully hovered and not pressed: 85 % of the colour, 14 points of blur, 3 points lower.
    const auto full = widgets::card_shadow_paint(card, shadow, 1, 0);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->rect, (widgets::CardRect{10, 23, 110, 83}));
    EXPECT_EQ(full->radius, 10);
    EXPECT_EQ(full->premultiplied, (theme::Color{0, 0, 0, 102}));  // 120 × 0.85
    EXPECT_EQ(full->blur, 14);
    // Half hovered: half the blur, cut to a whole number.
    const auto half = widgets::card_shadow_paint(card, shadow, 0.5f, 0);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->blur, 7);
    EXPECT_EQ(half->premultiplied.a, 51);
    // Fully pressed, not hovered, or too faint to see: no shadow at all.
    EXPECT_FALSE(widgets::card_shadow_paint(card, shadow, 1, 1));
    EXPECT_FALSE(widgets::card_shadow_paint(card, shadow, 0, 0));
    EXPECT_FALSE(widgets::card_shadow_paint(card, shadow, 0.04f, 0));
    EXPECT_TRUE(widgets::card_shadow_paint(card, shadow, 0.05f, 0));
}

TEST(CardShadowPaint, ColouredShadowIsPremultiplied) {
    // A half-transparent grey: each colour channel is scaled by alpha before the strength.
    const auto paint =
        widgets::card_shadow_paint({0, 0, 1, 1}, theme::rgb(0x808080, 0x80), 1, 0);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->premultiplied, (theme::Color{55, 55, 55, 109}));
}

TEST(CropPointToPage, CornersUnderEveryRotation) {
    const crop::CropPageEntry letter{0, 0, 612, 792, 612, 792, 0};
    const crop::CropPageEntry pages[] = {letter};
    struct Case {
        const char* name;
        crop::DrawnCropPreview preview;
        float x, y;
        crop::PagePoint expected;
    };
    const crop::DrawnCropPreview upright{100, 50, 406, 446, 612, 792, 0};
    const crop::DrawnCropPreview turned{100, 50, 496, 356, 612, 792, 90};
    const Case cases[] = {
        {"top-left is (x0, y1)", upright, 100, 50, {0, 792}},
        {"bottom-right is (x1, y0)", upright, 406, 446, {612, 0}},
        {"middle", upright, 253, 248, {306, 396}},
        // Shown turned a quarter clockwise: the drawn top-right corner is the page's top-left.
        {"quarter turn, top-right", turned, 496, 50, {0, 792}},
        {"quarter turn, top-left", turned, 100, 50, {0, 0}},
    };
    for (const auto& c : cases) {
        const crop::PagePoint p = crop::point_to_page(c.preview, pages, 0, c.x, c.y);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.name;
    }
}

TEST(CropPointToPage, EmptyPreviewAndOffsetBoxStayFinite) {
    // A box that does not start at the origin, and a preview of no width.
    const crop::CropPageEntry pages[] = {{50, 100, 650, 900, 600, 800, 0}};
    const crop::DrawnCropPreview flat{10, 10, 10, 410, 600, 800, 0};
    const crop::PagePoint p = crop::point_to_page(flat, pages, 0, 10, 210);
    EXPECT_NEAR(p.x, 50, 1e-3);   // divided by 0.001, not by zero
    EXPECT_NEAR(p.y, 500, 1e-3);  // halfway down the box
    EXPECT_EQ(crop::point_to_page(flat, pages, 3, 10, 10), (crop::PagePoint{}));
}

TEST(FloatingFrames, LookAndPlaceByKindAndTheme) {
    using frame::FloatingKind;
    const theme::Palette light = theme::palette_for(false);
    const theme::Palette dark = theme::palette_for(true);
    struct Case {
        FloatingKind kind;
        float margin_left, margin_top, radius;
        std::uint8_t light_shadow, dark_shadow;
    };
    const Case cases[] = {
        {FloatingKind::FindBar, 10, 6, 10, 30, 90},
        {FloatingKind::CleanUpPanel, 12, 8, 10, 30, 90},
        {FloatingKind::ToolPalette, 6, 6, 12, 28, 100},
    };
    for (const Case& c : cases) {
        const frame::FloatingLook look = frame::floating_look(c.kind, light);
        EXPECT_EQ(look.margin_left, c.margin_left);
        EXPECT_EQ(look.margin_right, c.margin_left);
        EXPECT_EQ(look.margin_top, c.margin_top);
        EXPECT_EQ(look.margin_bottom, c.margin_top);
        EXPECT_EQ(look.radius, c.radius);
        EXPECT_EQ(look.fill, light.popup_bg);
        EXPECT_EQ(look.stroke, light.border);
        EXPECT_EQ(look.shadow, (theme::Color{0, 0, 0, c.light_shadow}));
        EXPECT_EQ(frame::floating_look(c.kind, dark).shadow.a, c.dark_shadow);
        EXPECT_EQ(frame::floating_look(c.kind, dark).fill, dark.popup_bg);
    }
    EXPECT_EQ(frame::floating_look(FloatingKind::ToolPalette, light).item_spacing, 2);
    // The palette hangs from the view's top-left corner, the others from its top-right one.
    EXPECT_EQ(frame::floating_place(FloatingKind::ToolPalette, 100, 50, 900, 700),
              (frame::FloatingPlace{114, 64, 0, 0}));
    EXPECT_EQ(frame::floating_place(FloatingKind::CleanUpPanel, 100, 50, 900, 700),
              (frame::FloatingPlace{882, 62, 1, 0}));
    // Only the reading workspace hides the palette.
    EXPECT_FALSE(frame::shows_tool_palette(1));
    EXPECT_TRUE(frame::shows_tool_palette(0));
    EXPECT_TRUE(frame::shows_tool_palette(2));
}

}  // namespace
}  // namespace folionix::ui

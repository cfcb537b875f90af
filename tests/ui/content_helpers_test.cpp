#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/content/box_geometry.hpp"
#include "ui/content/pdf_font_style.hpp"

namespace folionix::ui::content {
namespace {

TEST(StyleFromPdfFont, ClassWeightSlantAndSizeFromTheName) {
    const struct {
        const char* name;
        std::uint32_t flags;  // the font descriptor's
        double size;
        bool bold_flag;
        FontClass font_class;
        bool bold, italic;
        double rounded;
    } cases[] = {
        {"Courier-BoldOblique", 0, 12, false, FontClass::Monospace, true, true, 12},
        {"DejaVuSans-Bold", 0, 11.96, false, FontClass::SansSerif, true, false, 12.0},
        {"TimesNewRomanPSMT", 0, 9.04, false, FontClass::Serif, false, false, 9.0},
        {"Helvetica", 0, 10, true, FontClass::SansSerif, true, false, 10},
        {"SerifGothic-Black", 0, 10, false, FontClass::Serif, true, false, 10},
        {"ABCDEF+PTSans-Regular", 0, 10.25, false, FontClass::SansSerif, false, false, 10.3},
        {"Lucida Console", 0, 10, false, FontClass::Monospace, false, false, 10},
        // The face a rewrite falls back on: TeX names and the descriptor's kind count too.
        {"KNEUFH+CMR10", 4, 10, false, FontClass::Serif, false, false, 10},
        {"ABCDEF+CMBX12", 4, 12, false, FontClass::Serif, true, false, 12},
        {"ABCDEF+CMTI10", 4, 10, false, FontClass::Serif, false, true, 10},
        {"XXLAWB+CMSSBX10", 4, 10, false, FontClass::SansSerif, true, false, 10},
        {"ABCDEF+CMTT10", 4, 10, false, FontClass::Monospace, false, false, 10},
        {"ABCDEF+Minion", 2, 10, false, FontClass::Serif, false, false, 10},
        {"ABCDEF+Frutiger", 1, 10, false, FontClass::Monospace, false, false, 10},
        {"ABCDEF+Frutiger", 32, 10, false, FontClass::SansSerif, false, false, 10},
    };
    for (const auto& c : cases) {
        const TextStyle style =
            style_from_pdf_font(c.name, c.flags, c.size, {0.1, 0.2, 0.3}, c.bold_flag, false);
        EXPECT_EQ(style.family, static_cast<std::uint8_t>(c.font_class)) << c.name;
        EXPECT_EQ(style.bold, c.bold) << c.name;
        EXPECT_EQ(style.italic, c.italic) << c.name;
        EXPECT_DOUBLE_EQ(style.size, c.rounded) << c.name;
        EXPECT_EQ(style.colour, (std::array<double, 3>{0.1, 0.2, 0.3})) << c.name;
        EXPECT_EQ(style.font, nullptr) << c.name;
    }
}

TEST(EditBoxSizes, FontSizeFollowsTheScreenScaleWithinBounds) {
    EXPECT_DOUBLE_EQ(screen_font_size(12, 200, 400), 8);  // 5.88 raised
    EXPECT_DOUBLE_EQ(screen_font_size(12, 804, 400), 24);
    EXPECT_DOUBLE_EQ(screen_font_size(12, 1e6, 400), 72);
    EXPECT_DOUBLE_EQ(screen_font_size(12, 100, 0), 72);  // page width counts as at least 1
    EXPECT_DOUBLE_EQ(screen_font_size(std::numeric_limits<double>::quiet_NaN(), 100, 50), 8);

    EXPECT_FLOAT_EQ(edit_box_width(100, 150, 400, 1), 294);  // up to 6 px before the edge
    EXPECT_FLOAT_EQ(edit_box_width(100, 398, 400, 1), 298);  // never narrower than the block
    EXPECT_FLOAT_EQ(edit_box_width(100, 150, 400, 2), 50);
}

TEST(BoxHitTest, EdgesInsideAndTheTopmostBox) {
    const ScreenBox wide = {100, 100, 200, 120};
    const ScreenBox narrow = {300, 100, 308, 120};
    const ScreenBox boxes[] = {wide, narrow};
    using Hit = std::optional<std::pair<std::size_t, BoxHit>>;
    const struct {
        float x, y;
        bool edges;
        Hit expected;
    } cases[] = {
        {97, 110, true, Hit{{0, BoxHit::LeftEdge}}},    // 3 px left of the left edge
        {195, 110, true, Hit{{0, BoxHit::RightEdge}}},  // 5 px inside the right edge
        {150, 110, true, Hit{{0, BoxHit::Inside}}},
        {150, 125, true, std::nullopt},  // in the widened rows but no edge
        {95, 127, false, std::nullopt},
        {150, 110, false, Hit{{0, BoxHit::Inside}}},
        {200, 120, false, Hit{{0, BoxHit::Inside}}},   // edges belong to the box
        {207, 110, true, std::nullopt},                // 7 px outside
        {302, 110, true, Hit{{1, BoxHit::LeftEdge}}},  // zone of an 8 px box is 2 px
        {306, 110, true, Hit{{1, BoxHit::RightEdge}}},
        {304, 110, true, Hit{{1, BoxHit::Inside}}},  // 4 px from both edges: past both zones
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hit_test_boxes(boxes, c.x, c.y, c.edges), c.expected) << c.x << "," << c.y;
    }
    // Overlapping boxes: the one drawn last wins.
    const ScreenBox stacked[] = {wide, {140, 90, 160, 130}};
    EXPECT_EQ(hit_test_boxes(stacked, 150, 110, false), (Hit{{1, BoxHit::Inside}}));
    // Lines close above one another, ending at one margin: a point in the upper one's right
    // end is the upper one's, though the lower one's edge reaches it from below.
    const ScreenBox lines[] = {{100, 100, 200, 120}, {100, 123, 200, 143}};
    EXPECT_EQ(hit_test_boxes(lines, 198, 119, true), (Hit{{0, BoxHit::RightEdge}}));
    EXPECT_EQ(hit_test_boxes(lines, 198, 121, true), (Hit{{1, BoxHit::RightEdge}}));
}

}  // namespace
}  // namespace folionix::ui::content

namespace folionix::ui::edit_text {
namespace {

TEST(MapRectBetweenPages, RelativePlaceRotationAndSizes) {
    const SourcePlacement source{{10, 20, 110, 220}, {100, 200}, 0};
    const PageGeometry targets[] = {
        {{0, 0, 100, 200}, {100, 200}, 0},
        {{0, 0, 200, 100}, {200, 100}, 90},
        {{0, 0, 200, 400}, {200, 400}, 0},
    };
    // The source's top-left corner lands on the target box's (x0, y1).
    auto same = map_rect_between_pages(source, targets, 0, {10, 20, 60, 70});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->rect, (std::array<double, 4>{0, 150, 50, 200}));
    EXPECT_EQ(same->rotation, 0);

    // A larger page gets the same page units at the top left, not the same fraction.
    auto larger = map_rect_between_pages(source, targets, 2, {10, 20, 60, 70});
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->rect, (std::array<double, 4>{0, 350, 50, 400}));

    auto turned = map_rect_between_pages(source, targets, 1, {10, 20, 60, 70});
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->rotation, 90);
    EXPECT_EQ(turned->rect, (std::array<double, 4>{0, 0, 100, 25}));

    EXPECT_FALSE(map_rect_between_pages(source, targets, 3, {10, 20, 60, 70}));
}

}  // namespace
}  // namespace folionix::ui::edit_text

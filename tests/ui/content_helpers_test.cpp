#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/content/added_items.hpp"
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

TEST(AddedItems, NumberedAmongTheirPageOnly) {
    std::vector<edit::AddedItemEntry> items(3);
    items[1].page_index = 2;
    const auto first = items_on_page(items, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].first, 0u);
    EXPECT_EQ(&first[0].second.get(), &items[0]);
    EXPECT_EQ(first[1].first, 1u);
    EXPECT_EQ(&first[1].second.get(), &items[2]);
    const auto third = items_on_page(items, 2);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].first, 0u);
    EXPECT_EQ(&third[0].second.get(), &items[1]);
    EXPECT_TRUE(items_on_page(items, 1).empty());
}

TEST(AddedItems, ScreenRectFlipsByThePageListHeightAndTurnsWithTheView) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::uint16_t rotation;
        float page_height;  // the page list's; the laid-out page is 200 x 300
        std::array<double, 4> rect;
        std::array<float, 4> screen;
    } cases[] = {
        {0, 300, {10, 20, 60, 100}, {110, 250, 160, 330}},
        {90, 300, {10, 20, 60, 100}, {120, 60, 200, 110}},
        {180, 300, {10, 20, 60, 100}, {240, 70, 290, 150}},
        {270, 300, {10, 20, 60, 100}, {300, 190, 380, 240}},
        {45, 300, {10, 20, 60, 100}, {110, 250, 160, 330}},
        // y is flipped by the listed height, then divided by the laid-out one.
        {0, 400, {10, 20, 60, 100}, {110, 350, 160, 430}},
        // A corner that is no number takes the other's.
        {0, 300, {10, 20, nan, 100}, {110, 250, 110, 330}},
        {0, 300, {nan, 20, 60, 100}, {160, 250, 160, 330}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.page_height);
        const bool across = c.rotation == 90 || c.rotation == 270;
        const LaidOutPage layout{{100, 50}, {across ? 400.0f : 300.0f, across ? 250.0f : 350.0f},
                                 200, 300, c.rotation};
        std::vector<engine::PageGeometry> pages(2);
        pages[1].height = c.page_height;
        const canvas::ScreenRect r = item_screen_rect(layout, pages, 1, c.rect);
        EXPECT_NEAR(r.min.x, c.screen[0], 1e-3);
        EXPECT_NEAR(r.min.y, c.screen[1], 1e-3);
        EXPECT_NEAR(r.max.x, c.screen[2], 1e-3);
        EXPECT_NEAR(r.max.y, c.screen[3], 1e-3);
    }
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

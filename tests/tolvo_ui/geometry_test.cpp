/*
 * Checks the arithmetic of docking: dividing a box, dragging a splitter, fitting tabs into a
 * strip, choosing a drop zone and keeping a window on its screen. Each call takes plain numbers
 * and returns a value, so the tests share no state. Boxes are written as left, top, right, bottom.
 * The split, resize and drop calls answer unusable input with an empty result, while fit_tabs and
 * clamp_rect still return something usable.
 */
#include "tolvo/ui/docking/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace folionix::tolvo_ui::docking;

namespace {

SplitSize size(SplitSize::Kind kind, float v) {
    return {kind, v};
}
constexpr auto kRatio = SplitSize::Kind::Ratio;
constexpr auto kFirst = SplitSize::Kind::FixedFirst;
constexpr auto kSecond = SplitSize::Kind::FixedSecond;

}  // namespace

TEST(DockGeometry, SplitRects) {
    struct Case {
        const char* what;
        Box rect;
        Axis axis;
        SplitSize size;
        float splitter, minimum;
        float first_length, available;
        Box first, splitter_box, second;
    };
    // The splitter is taken off first and the rest is shared: 1000 - 4 leaves 996, half of it is
    // 498. A fixed second part leaves the first one room minus request, held at 0 when 330 is
    // asked of 296. A box 3 wide cannot hold a splitter of 4, so the splitter is cut to 10..13 and
    // both parts are empty. A minimum of 80 in a room of 100 is lowered to 50, which then raises
    // the request of 10 to 50.
    const Case cases[] = {
        {"half of 1000",
         {0, 0, 1000, 50},
         Axis::Horizontal,
         size(kRatio, 0.5f),
         4,
         0,
         498,
         996,
         {0, 0, 498, 50},
         {498, 0, 502, 50},
         {502, 0, 1000, 50}},
        {"fixed second larger than the split",
         {0, 0, 300, 50},
         Axis::Horizontal,
         size(kSecond, 330),
         4,
         0,
         0,
         296,
         {0, 0, 0, 50},
         {0, 0, 4, 50},
         {4, 0, 300, 50}},
        {"splitter wider than the split",
         {10, 0, 13, 50},
         Axis::Horizontal,
         size(kRatio, 0.5f),
         4,
         0,
         0,
         0,
         {10, 0, 10, 50},
         {10, 0, 13, 50},
         {13, 0, 13, 50}},
        {"minimum beyond half: both halves",
         {0, 0, 50, 104},
         Axis::Vertical,
         size(kFirst, 10),
         4,
         80,
         50,
         100,
         {0, 0, 50, 50},
         {0, 50, 50, 54},
         {0, 54, 50, 104}},
        {"vertical from the top",
         {0, 100, 50, 300},
         Axis::Vertical,
         size(kFirst, 30),
         4,
         20,
         30,
         196,
         {0, 100, 50, 130},
         {0, 130, 50, 134},
         {0, 134, 50, 300}},
    };
    for (const auto& c : cases) {
        auto r = split_rects(c.rect, c.axis, c.size, c.splitter, c.minimum);
        ASSERT_TRUE(r) << c.what;
        EXPECT_FLOAT_EQ(r->first_length, c.first_length) << c.what;
        EXPECT_FLOAT_EQ(r->available, c.available) << c.what;
        EXPECT_EQ(r->first, c.first) << c.what;
        EXPECT_EQ(r->splitter, c.splitter_box) << c.what;
        EXPECT_EQ(r->second, c.second) << c.what;
    }
    // A reversed box, a NaN edge, an infinite share, a negative splitter and a NaN minimum: the
    // other arguments are sound in each call, so just the one can cause the refusal.
    EXPECT_FALSE(split_rects({10, 0, 0, 10}, Axis::Horizontal, size(kRatio, 0.5f), 4, 0));
    EXPECT_FALSE(split_rects({0, 0, NAN, 10}, Axis::Horizontal, size(kRatio, 0.5f), 4, 0));
    EXPECT_FALSE(split_rects({0, 0, 10, 10}, Axis::Horizontal, size(kRatio, INFINITY), 4, 0));
    EXPECT_FALSE(split_rects({0, 0, 10, 10}, Axis::Horizontal, size(kRatio, 0.5f), -1, 0));
    EXPECT_FALSE(split_rects({0, 0, 10, 10}, Axis::Horizontal, size(kRatio, 0.5f), 4, NAN));
}

TEST(DockGeometry, ResizedSplitSize) {
    // 496 points available, first child 248: +10 points.
    EXPECT_NEAR(*resized_split_size(248, 496, kRatio, 0.5f, 10, 0), 258.0f / 496, 1e-6);
    EXPECT_FLOAT_EQ(*resized_split_size(248, 496, kFirst, 248, 10, 0), 258);
    // The second part gives up what the first gains: 496 - (248 + 10) = 238.
    EXPECT_FLOAT_EQ(*resized_split_size(248, 496, kSecond, 248, 10, 0), 238);
    // Beyond the end it stops at the room minus the minimum; a minimum beyond half is halved.
    EXPECT_FLOAT_EQ(*resized_split_size(248, 496, kFirst, 248, 1000, 40), 456);
    // The minimum of 300 is cut to half of 496, so the lower and upper limits meet at 248 and the
    // splitter cannot move.
    EXPECT_FLOAT_EQ(*resized_split_size(248, 496, kFirst, 248, -1000, 300), 248);
    EXPECT_FALSE(resized_split_size(248, 0, kFirst, 248, 10, 0));
    EXPECT_FALSE(resized_split_size(248, 496, kFirst, NAN, 10, 0));
    EXPECT_FALSE(resized_split_size(248, 496, kFirst, 248, INFINITY, 0));
    EXPECT_FALSE(resized_split_size(248, 496, kFirst, 248, 10, -1));
}

TEST(DockGeometry, FitTabs) {
    // Everything fits: requests kept.
    auto fit = fit_tabs(std::vector<float>{100, 50}, 0, 400, 40, 22);
    // After the requests come the active index, the strip width, the minimum tab width and the
    // width set aside when tabs overflow. 100 + 50 is below 400, so nothing shrinks.
    EXPECT_EQ(fit.shown, (std::vector<std::pair<std::size_t, float>>{{0, 100}, {1, 50}}));
    EXPECT_TRUE(fit.overflow.empty());
    EXPECT_EQ(fit.overflow_width, 0);

    // Three of 100 in 250 share it evenly.
    fit = fit_tabs(std::vector<float>{100, 100, 100}, 0, 250, 40, 22);
    ASSERT_EQ(fit.shown.size(), 3u);
    for (const auto& [index, width] : fit.shown)
        EXPECT_NEAR(width, 250.0f / 3, 0.01) << index;
    EXPECT_TRUE(fit.overflow.empty());

    // A single tab takes the whole strip.
    fit = fit_tabs(std::vector<float>{300}, 0, 120, 40, 22);
    EXPECT_EQ(fit.shown, (std::vector<std::pair<std::size_t, float>>{{0, 120}}));

    // Five of 100 in 150: the active one plus those that fit beside it in 128.
    fit = fit_tabs(std::vector<float>{100, 100, 100, 100, 100}, 3, 150, 40, 22);
    EXPECT_EQ(fit.overflow_width, 22);
    std::vector<std::size_t> shown;
    float total = 0;
    for (const auto& [index, width] : fit.shown) {
        shown.push_back(index);
        total += width;
    }
    // The active tab 3 has its place first, then the others in order while their minimums fit: 3 *
    // 40 = 120 is within 128, a fourth would need 160. The result is still listed in tab order.
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(fit.overflow, (std::vector<std::size_t>{2, 4}));
    EXPECT_LE(total, 128.001f);
    EXPECT_GT(total, 127.9f);

    // A later, narrower tab may still fit; an active index past the end means the last tab;
    // requests that are not finite count as nothing.
    fit = fit_tabs(std::vector<float>{100, 100, 10, NAN}, 99, 80, 40, 22);
    shown.clear();
    for (const auto& [index, width] : fit.shown)
        shown.push_back(index);
    // Index 99 becomes 3, whose NaN request needs 0. Of the 58 left after the 22, tab 0 takes its
    // minimum of 40, tab 1 would reach 80 and is passed over, and tab 2 needs just 10.
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(fit.overflow, (std::vector<std::size_t>{1}));
}

TEST(DockGeometry, ShrinkToFitNeverExceedsTheSpace) {
    const std::vector<float> requests{300, 20, 90};
    const std::vector<std::size_t> all{0, 1, 2};
    const auto widths = shrink_to_fit(all, requests, 100, 40);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_FLOAT_EQ(widths[1], 20);  // below the minimum: keeps its request
    EXPECT_NEAR(widths[0], 40, 0.01);
    EXPECT_NEAR(widths[2], 40, 0.01);
    // Even minimum widths do not fit: later tabs get what is left, never below 0.
    const auto squeezed = shrink_to_fit(all, requests, 50, 40);
    // Space is handed out in order: 40 of 50, then the last 10 for a request of 20, then nothing.
    EXPECT_EQ(squeezed, (std::vector<float>{40, 10, 0}));
}

TEST(DockGeometry, DropZones) {
    const Box panel{0, 0, 200, 100};
    struct Case {
        const char* what;
        float strip;
        Point pointer;
        std::optional<Zone> zone;
    };
    // Distances count as shares of the panel, not as points: (20, 10) is 0.1 from the left of 200
    // and 0.1 from the top of 100, a tie that goes to the left. The limit for an edge lies between
    // 0.2 and 0.3. Over the strip the answer is the centre, even at x = 2.
    const Case cases[] = {
        {"middle", 0, {100, 50}, Zone::Center},
        {"20 % from the left", 0, {40, 50}, Zone::Left},
        {"30 % from the left", 0, {60, 50}, Zone::Center},
        {"near the right", 0, {190, 50}, Zone::Right},
        {"near the bottom", 0, {100, 95}, Zone::Bottom},
        {"as close to the left as to the top", 0, {20, 10}, Zone::Left},
        {"on the corner edge", 0, {0, 0}, Zone::Left},
        {"over the tab strip", 26, {2, 10}, Zone::Center},
        {"just below the strip", 26, {2, 27}, Zone::Left},
        {"outside", 0, {201, 50}, std::nullopt},
        {"pointer not finite", 0, {NAN, 50}, std::nullopt},
        {"negative strip", -1, {100, 50}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drop_zone_at(panel, c.strip, c.pointer), c.zone) << c.what;
    EXPECT_EQ(drop_zone_at({0, 0, 0, 100}, 0, {0, 50}), std::nullopt);

    EXPECT_EQ(zone_rect(panel, Zone::Center), panel);
    EXPECT_EQ(zone_rect(panel, Zone::Left), (Box{0, 0, 100, 100}));
    EXPECT_EQ(zone_rect(panel, Zone::Right), (Box{100, 0, 200, 100}));
    EXPECT_EQ(zone_rect(panel, Zone::Top), (Box{0, 0, 200, 50}));
    EXPECT_EQ(zone_rect(panel, Zone::Bottom), (Box{0, 50, 200, 100}));
    EXPECT_EQ(zone_rect({0, 0, 2e6f, 10}, Zone::Left), std::nullopt);
}

TEST(DockGeometry, ClampRect) {
    const Box screen{0, 0, 1920, 1080};
    EXPECT_EQ(clamp_rect({-100, 50, 400, 450}, screen), (Box{0, 50, 500, 450}));
    EXPECT_EQ(clamp_rect({1800, 1000, 2300, 1400}, screen), (Box{1420, 680, 1920, 1080}));
    EXPECT_EQ(clamp_rect({-10, -10, 3000, 2000}, screen), screen);
    // The NaN edge falls back to the screen's left side, and a width or height that is unusable or
    // 0 becomes 1.
    EXPECT_EQ(clamp_rect({NAN, 5, 100, 5}, screen), (Box{0, 5, 1, 6}));
    const Box odd{-5, -5, 5, 5};
    EXPECT_EQ(clamp_rect(odd, {0, 0, 0, 100}), odd);  // bounds not sound: unchanged
}

/*
 * Checks a tab's zoom changes and the parsing of zoom and layout text. The zoom tests set the
 * geometry of a drawn frame by hand, change the zoom and read back the new value, the fit mode and
 * the anchor, which ties a point of a page to a point of the view. Without that geometry a scroll
 * request takes the anchor's place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {
namespace {

using testing::pages;

DocumentTab laid_out_tab() {
    DocumentTab tab(1, pages(2), {});
    tab.view_rect = {{0, 0}, {800, 600}};
    // Two pages of 600 x 800 in one column, with a gap of 14 between y 828 and 842. The tests
    // below work out their anchors from these numbers.
    tab.page_rects = {{0, {{100, 28}, {700, 828}}}, {1, {{100, 842}, {700, 1642}}}};
    return tab;
}

TEST(Zoom, StepsThroughThePresets) {
    struct Case {
        float from;
        bool zoom_in;
        float expected;  // equal to `from`: no change
    };
    // 0.999 steps in to 1.25 because it counts as already being at 1. A zoom of 40, above the
    // largest preset, stays put when stepping in and is not pulled back to 32.
    const std::vector<Case> cases = {
        {1.0f, true, 1.25f}, {1.0f, false, 0.75f}, {0.999f, true, 1.25f},
        {32, true, 32},      {40, true, 40},       {0.1f, false, 0.1f},
        {0.08f, true, 0.1f}, {0.7f, false, 0.66f}, {16, true, 32},
    };
    for (const Case& c : cases) {
        DocumentTab tab = laid_out_tab();
        tab.zoom = c.from;
        tab.zoom_step(c.zoom_in);
        SCOPED_TRACE(::testing::Message() << c.from << (c.zoom_in ? " in" : " out"));
        EXPECT_FLOAT_EQ(tab.zoom, c.expected);
    }
}

TEST(Zoom, SetZoomClampsAndIgnoresNonNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float asked;
        FitMode mode;
        float expected_zoom;
        bool anchored;
    };
    // The limits here, 0.08 and 64, are wider than the 0.1 and 32 where the steps end. NaN and
    // infinity are not clamped: they leave the zoom alone and set no anchor.
    const std::vector<Case> cases = {
        {100, FitMode::FitWidth, 64, true},
        {0.01f, FitMode::FitWidth, 0.08f, true},
        {std::nanf(""), FitMode::FitWidth, 1, false},
        {inf, FitMode::FitWidth, 1, false},
        {1, FitMode::Manual, 1, false},   // nothing changes
        {1, FitMode::FitWidth, 1, true},  // the same zoom still leaves the fit mode
    };
    for (const Case& c : cases) {
        DocumentTab tab = laid_out_tab();
        tab.zoom = 1;
        tab.fit_mode = c.mode;
        tab.set_zoom(c.asked, 400, 300);
        SCOPED_TRACE(c.asked);
        EXPECT_FLOAT_EQ(tab.zoom, c.expected_zoom);
        EXPECT_EQ(tab.zoom_anchor.has_value(), c.anchored);
        if (c.anchored) {
            EXPECT_EQ(tab.fit_mode, FitMode::Manual);
        }
    }
}

TEST(Zoom, SetZoomAnchorsOnTheNearestPage) {
    DocumentTab tab = laid_out_tab();
    tab.view_rect = {{10, 20}, {810, 620}};
    tab.set_zoom(2, 400, 835);  // in the gap, 7 below page 0 and 7 above page 1: the first wins
    ASSERT_TRUE(tab.zoom_anchor);
    EXPECT_EQ(tab.zoom_anchor->page, 0u);
    // (400 - 100) / 600 = 0.5 across the page. Down it, (835 - 28) / 800 is just over 1, and
    // clamping that would move the point under the cursor.
    EXPECT_FLOAT_EQ(tab.zoom_anchor->in_page.x, 0.5f);
    EXPECT_GT(tab.zoom_anchor->in_page.y, 1.0f);  // unclamped
    EXPECT_EQ(tab.zoom_anchor->in_view, (canvas::ScreenPoint{390, 815}));
}

TEST(Zoom, SetZoomBeforeTheFirstFrameScrollsToThePageTop) {
    DocumentTab tab(1, pages(5), {});
    tab.current_page = 3;
    // No rectangles are set, so there is nothing to anchor on, and the pointer position has no
    // effect.
    tab.set_zoom(2, 0, 0);
    EXPECT_EQ(tab.zoom, 2);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{3, 0}));
    EXPECT_FALSE(tab.zoom_anchor);
}

TEST(Zoom, ZoomToRectFillsTheViewAboutItsCentre) {
    DocumentTab tab = laid_out_tab();
    tab.zoom_to_rect({{200, 100}, {400, 200}});
    EXPECT_FLOAT_EQ(tab.zoom, 4);  // min(800 / 200, 600 / 100)
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    ASSERT_TRUE(tab.zoom_anchor);
    // The centre of the rectangle is (300, 150), so x is (300 - 100) / 600. It is tied to the
    // middle of the view, (400, 300).
    EXPECT_FLOAT_EQ(tab.zoom_anchor->in_page.x, 200.0f / 600);
    EXPECT_EQ(tab.zoom_anchor->in_view, (canvas::ScreenPoint{400, 300}));

    DocumentTab between = laid_out_tab();
    // Unlike set_zoom, this does not fall back to the nearest page: with the centre in the gap,
    // zoom, anchor and fit mode all stay as they were.
    between.zoom_to_rect({{200, 820}, {400, 850}});  // centre 835 lies between the pages
    EXPECT_EQ(between.zoom, 1);
    EXPECT_FALSE(between.zoom_anchor);
    EXPECT_EQ(between.fit_mode, FitMode::FitWidth);
}

TEST(Zoom, ParsesPercentages) {
    // Spaces and repeated percent signs are accepted around the number, but nothing may follow
    // them. Zero, negative and non-finite values give no result, and 1e60 is refused because it
    // does not fit a float.
    const std::vector<std::pair<std::string, std::optional<float>>> cases = {
        {"150%", 1.5f}, {" 75 %% ", 0.75f}, {"1e2", 1.0f}, {"+50", 0.5f}, {"12.5", 0.125f},
        {"0", {}},      {"-50", {}},        {"abc", {}},   {"", {}},      {"inf", {}},
        {"nan%", {}},   {"50%x", {}},       {"1e60", {}},  {"%", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::optional<float> parsed = parse_zoom_percent(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value());
        if (expected) {
            EXPECT_FLOAT_EQ(*parsed, *expected);
        }
    }
}

TEST(Zoom, ParsesLayoutWords) {
    // The first flag means two pages side by side, the second continuous scrolling. Case and outer
    // spaces do not matter, but the hyphen does: "two up" is refused.
    const std::vector<std::pair<std::string, std::optional<PageLayoutChoice>>> cases = {
        {"single", PageLayoutChoice{false, false}},
        {" continuous ", PageLayoutChoice{false, true}},
        {"two-page", PageLayoutChoice{true, false}},
        {"Two-Up", PageLayoutChoice{true, true}},
        {"TWO-UP-SINGLE", PageLayoutChoice{true, false}},
        {"two up", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_page_layout(text), expected);
    }
}

}  // namespace
}  // namespace folionix::ui

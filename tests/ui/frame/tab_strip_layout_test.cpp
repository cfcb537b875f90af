#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/frame/tab_strip_layout.hpp"

namespace folionix::ui::frame {
namespace {

TEST(TabStripLayout, SharesRoomAndScrollsWhenTabsWouldDropBelowTheMinimum) {
    struct Case {
        std::vector<float> widths;
        float available;
        bool overflows;
        float tab_area;
        TabWidthCap cap;
    };
    const Case cases[] = {
        // nothing to show: no arrows, the Open button follows directly
        {{}, 500, false, 500, {}},
        // wide enough for every natural width
        {{100, 200}, 400, false, 400, {}},
        // 600 points of room after the spacing: 100 keeps its width, the others share 250 each
        {{100, 300, 500}, 608, false, 608, {true, 250}},
        // ten tabs cannot get 180 points each: arrows, and the cap never drops below 180
        {std::vector<float>(10, 300), 1092, true, 1036, {true, 180}},
        // a window with no room at all still draws arrows around an empty tab area
        {{120}, 0, true, 0, {true, 180}},
        {{120}, -20, true, 0, {true, 180}},
    };
    for (const Case& c : cases) {
        const StripLayout layout = lay_out_strip(c.widths, c.available);
        SCOPED_TRACE(testing::Message() << c.widths.size() << " tabs in " << c.available);
        EXPECT_EQ(layout.overflows, c.overflows);
        EXPECT_FLOAT_EQ(layout.tab_area, c.tab_area);
        EXPECT_EQ(layout.cap.capped, c.cap.capped);
        if (c.cap.capped) { EXPECT_FLOAT_EQ(layout.cap.width, c.cap.width); }
    }
}

TEST(TabStripLayout, ReservesRoomForTheRowEnd) {
    // the recent-messages, help and theme buttons with the row's spacing between them
    EXPECT_FLOAT_EQ(right_end_reserve(28, 0), 100);
    // three window buttons: 84 points of buttons and a 10-point gap
    EXPECT_FLOAT_EQ(window_buttons_width(3), 84);
    EXPECT_FLOAT_EQ(right_end_reserve(28, 3), 100 + 84 + 10);
    EXPECT_FLOAT_EQ(window_buttons_width(0), 0);
}

TEST(TabStripScrolling, ArrowsStepOneTabAndStopAtTheEnds) {
    EXPECT_FALSE(can_scroll_left(0.4f));
    EXPECT_TRUE(can_scroll_left(0.6f));
    EXPECT_FALSE(can_scroll_right(300, 300));
    EXPECT_TRUE(can_scroll_right(299, 300));
    EXPECT_FLOAT_EQ(scroll_left_target(100), 0);
    EXPECT_FLOAT_EQ(scroll_left_target(500), 316);
    EXPECT_FLOAT_EQ(scroll_right_target(0, 1000), 184);
    EXPECT_FLOAT_EQ(scroll_right_target(900, 1000), 1000);
}

TEST(TabStripScrolling, DraggingNearAnEdgeScrollsEightPointsAFrame) {
    struct Case {
        float pointer, offset, largest;
        std::optional<float> target;
    };
    // visible strip from 100 to 500
    const Case cases[] = {
        {110, 50, 400, 42},           // left zone
        {124, 50, 400, std::nullopt},  // exactly 24 from the left edge: no step
        {476, 50, 400, std::nullopt},  // exactly at right edge - 24
        {490, 50, 400, 58},
        {490, 398, 400, 400},          // clamped to the largest offset
        {105, 0, 400, 0},              // already at the start: target 0, still asked
        {105, 0, 0, std::nullopt},     // nothing to scroll
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edge_scroll_target(c.pointer, 100, 500, c.offset, c.largest), c.target)
            << c.pointer << " at offset " << c.offset;
    }
}

TEST(TabReordering, SlotCountsOtherTabsLeftOfThePointer) {
    const std::vector<TabEntry> tabs = {{0, 0, 100}, {1, 104, 204}, {2, 208, 308}};
    // the first tab dragged past the third one's centre
    EXPECT_EQ(insertion_slot(tabs, 0, 260), 2u);
    EXPECT_EQ(drop_target_index(tabs, 0, 2), 2u);
    // the second released where it started: same index, no marker
    const std::size_t back = insertion_slot(tabs, 1, 150);
    EXPECT_EQ(back, 1u);
    EXPECT_EQ(drop_target_index(tabs, 1, back), 1u);
    EXPECT_EQ(drop_marker_x(tabs, 1, back, 0, 400), std::nullopt);
    // the last dragged to the front: marker just left of the first tab, kept inside the clip
    EXPECT_EQ(drop_target_index(tabs, 2, 0), 0u);
    EXPECT_EQ(drop_marker_x(tabs, 2, 0, 0, 400), 1.0f);
    EXPECT_EQ(drop_marker_x(tabs, 0, 1, 0, 400), 206.0f);
}

TEST(TabReordering, TabsThatAreNotDrawnKeepTheirPlace) {
    // strip index 1 has no title and is not drawn; dropping tab 3 between tabs 0 and 2 must put
    // it right before tab 2 (strip index 2 once it has left its place), not at strip index 1,
    // the drawn slot number
    const std::vector<TabEntry> drawn = {{0, 0, 100}, {2, 104, 204}, {3, 208, 308}};
    const std::size_t slot = insertion_slot(drawn, 3, 90);
    ASSERT_EQ(slot, 1u);
    EXPECT_EQ(drop_target_index(drawn, 3, slot), 2u);
    // dragged past the last drawn tab: after it
    EXPECT_EQ(drop_target_index(drawn, 0, 2), 3u);
    // a tab that was not drawn cannot be dropped
    EXPECT_EQ(drop_target_index(drawn, 1, 0), std::nullopt);
}

TEST(TabTitles, ElideToTheCappedRoom) {
    // a fake measurer: 10 points per character, "…" included
    const auto fits_in = [](float room) {
        return [room](std::string_view s) {
            std::size_t chars = 0;
            for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
            return static_cast<float>(chars) * 10 <= room;
        };
    };
    EXPECT_EQ(elide_tab_title("report.pdf", {}, fits_in(0)), "report.pdf");
    EXPECT_EQ(elide_tab_title("report.pdf", {true, 200}, fits_in(136)), "report.pdf");
    EXPECT_EQ(elide_tab_title("report.pdf", {true, 120}, fits_in(56)), "repo…");
    // a cap of 64 points or less leaves no room: "…" alone, and an empty title stays empty
    EXPECT_EQ(elide_tab_title("report.pdf", {true, 64}, fits_in(0)), "…");
    EXPECT_EQ(elide_tab_title("", {true, 64}, fits_in(0)), "");
}

TEST(TextFitting, DetailIsCutAtOneHundredSixtyCharactersFirst) {
    const auto any = [](std::string_view) { return true; };
    const std::string long_text(170, 'x');
    const std::string fitted = elide_to_fit(long_text, 160, any);
    EXPECT_EQ(fitted, std::string(159, 'x') + "…");
    EXPECT_EQ(elide_to_fit("Ctrl+K", 160, any), "Ctrl+K");
    const auto none = [](std::string_view) { return false; };
    EXPECT_EQ(elide_to_fit("Ctrl+K", 160, none), "");
    const auto only_ellipsis = [](std::string_view s) { return s == "…"; };
    EXPECT_EQ(elide_to_fit("Ctrl+K", 160, only_ellipsis), "…");
}

}  // namespace
}  // namespace folionix::ui::frame

/*
 * Checks how a document tab changes page: by steps, typed text, jumps, history and link
 * destinations. The tests call the tab directly and no view is drawn, so a move shows in
 * current_page, the zoom and fit mode, and the scroll or destination left pending for the view.
 * Jumps and history steps share two lists: a jump records the page it leaves, and a step back
 * moves an entry over to the forward list. Page indices start at 0, while typed numbers start at
 * 1.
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

using testing::page;
using testing::pages;

TEST(PageNavigation, StepPageBySpreadLayout) {
    struct Layout {
        const char* name;
        bool two_page, cover;
        // Targets from pages 0..4 of a 5-page document; none = no move.
        std::vector<std::optional<std::uint64_t>> forward, backward;
    };
    const std::optional<std::uint64_t> none;
    // With a cover the spreads are 0, 1-2 and 3-4; without one they are 0-1, 2-3 and 4. A step
    // lands on the first page of the neighbouring spread: with a cover, 2 goes forward to 3, and 4
    // goes back to 1.
    const std::vector<Layout> layouts = {
        {"cover", true, true, {1, 3, 3, none, none}, {none, 0, 0, 1, 1}},
        {"no cover", true, false, {2, 2, 4, 4, none}, {none, none, 0, 0, 2}},
        {"single", false, false, {1, 2, 3, 4, none}, {none, 0, 1, 2, 3}},
    };
    for (const Layout& layout : layouts) {
        for (const bool forward : {true, false}) {
            for (std::uint64_t from = 0; from < 5; ++from) {
                // A new tab for each step keeps a scroll request left by one case from counting in
                // the next.
                DocumentTab tab(1, pages(5), {});
                tab.two_page = layout.two_page;
                tab.cover_page = layout.cover;
                tab.current_page = from;
                tab.step_page(forward);
                const auto expected = (forward ? layout.forward : layout.backward)[from];
                SCOPED_TRACE(::testing::Message() << layout.name << (forward ? " forward" : " back")
                                                  << " from " << from);
                EXPECT_EQ(tab.current_page, expected.value_or(from));
                // A step that finds no further spread must not ask the view to scroll either.
                EXPECT_EQ(tab.pending_scroll.has_value(), expected.has_value());
            }
        }
    }
}

TEST(PageNavigation, TypedPageMatchesLabelsBeforeNumbers) {
    const std::vector<std::string> labels = {"i", "ii", "1", "2"};
    struct Case {
        std::string typed;
        std::optional<std::uint64_t> page;  // none: refused
    };
    // Labels win over numbers: "1" is the label of index 2, not the first page. "3" matches no
    // label and is read as a page number, again index 2. Case and outer spaces do not matter.
    // Numbers outside 1 to 4, malformed ones and those too long to hold are refused, and the tab
    // stays on its page.
    const std::vector<Case> cases = {
        {"II", 1},
        {" 2 ", 3},
        {"1", 2},
        {"3", 2},
        {"+4", 3},
        {"0", {}},
        {"-1", {}},
        {"5", {}},
        {"", {}},
        {"++2", {}},
        {"99999999999999999999999", {}},
    };
    for (const Case& c : cases) {
        DocumentTab tab(1, pages(4), {});
        tab.current_page = 2;
        const bool accepted = tab.go_to_typed_page(c.typed, labels);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(accepted, c.page.has_value());
        EXPECT_EQ(tab.current_page, c.page.value_or(2));
    }
}

TEST(PageNavigation, TypedTextOfTheCurrentPageChangesNothing) {
    DocumentTab tab(1, pages(3), {});
    tab.current_page = 1;
    // Three empty labels match nothing, so "2" is read as a number and names index 1, the page
    // already shown. The text is accepted, but no scroll is requested and no history entry is
    // made.
    EXPECT_TRUE(tab.go_to_typed_page("2", std::vector<std::string>(3)));
    EXPECT_FALSE(tab.pending_scroll);
    EXPECT_TRUE(tab.back_history.empty());
}

TEST(PageNavigation, JumpsKeepABoundedHistoryWithoutRepeats) {
    DocumentTab tab(1, pages(10), {});
    // A target past the end is cut to the last page, and the page being left goes into the
    // history.
    tab.go_to_page(500);
    EXPECT_EQ(tab.current_page, 9u);
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{9, 0}));

    // The last entry is already the page being left, so the jump adds no second 3. It also drops
    // the forward list, which belonged to the path given up.
    tab.back_history = {3};
    tab.current_page = 3;
    tab.forward_history = {7};
    tab.go_to_page(5);
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{3}));
    EXPECT_TRUE(tab.forward_history.empty());

    DocumentTab many(1, pages(10), {});
    // The targets run from 1 to 9 and around again, so no jump stays on its page and each of the
    // 205 adds an entry. The first entry is page 0, followed by 1, 2 and so on; with five dropped,
    // the list starts at 5.
    for (std::uint64_t i = 0; i < 205; ++i)
        many.go_to_page(i % 9 + 1);
    ASSERT_EQ(many.back_history.size(), 200u);
    EXPECT_EQ(many.back_history.front(), 5u);  // the five oldest went
    EXPECT_EQ(many.back_history.back(), 204 % 9);
}

TEST(PageNavigation, HistoryStepsBackAndForward) {
    DocumentTab tab(1, pages(10), {});
    EXPECT_FALSE(tab.history_step(false));
    EXPECT_FALSE(tab.pending_scroll);

    // After the two jumps the back list is 0, 2. Stepping back takes the 2 off it and puts the
    // page being left, 5, on the forward list; stepping forward reverses that.
    tab.go_to_page(2);
    tab.go_to_page(5);
    EXPECT_TRUE(tab.history_step(false));
    EXPECT_EQ(tab.current_page, 2u);
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(tab.forward_history, (std::vector<std::uint64_t>{5}));
    EXPECT_TRUE(tab.history_step(true));
    EXPECT_EQ(tab.current_page, 5u);
    EXPECT_TRUE(tab.forward_history.empty());

    // An entry for a page that no longer exists lands on the last page.
    tab.back_history.push_back(40);
    EXPECT_TRUE(tab.history_step(false));
    EXPECT_EQ(tab.current_page, 9u);
}

TEST(PageDestinations, XyzOnATurnedPageSetsZoomAndTurnsTheTop) {
    DocumentTab tab(1, pages(3), {});
    std::vector<engine::PageInfo> list = pages(3);
    // The turned page is only in the list passed along; the tab was built with unturned ones. The
    // destination is therefore worked out from the list given to the call.
    list[1] = page(800, 600, 90);  // box 600 wide, 800 high
    tab.go_to_destination(1, DestXyz{std::nullopt, 200.0f, 2.5f}, list);
    EXPECT_EQ(tab.zoom, 2.5f);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    ASSERT_TRUE(tab.pending_destination);
    // fy = (800 - 200) / 800 = 0.75; a quarter turn makes it the x fraction 1 - 0.75.
    EXPECT_FLOAT_EQ(tab.pending_destination->x.value_or(-1), 0.25f);
    // On a page turned a quarter, the destination's left edge would decide y. It was not given, so
    // y stays open.
    EXPECT_FALSE(tab.pending_destination->y);
    EXPECT_EQ(tab.pending_destination->in_view, (canvas::ScreenPoint{70, 0}));
}

TEST(PageDestinations, XyzZoomOfZeroOrNoNumberKeepsTheZoomAndAnyOtherIsClamped) {
    struct Case {
        float zoom;
        float expected;
        FitMode fit;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Zero and not-a-number mean no zoom was given, so both the 1.5 and the fit mode stay. Other
    // values, negative and infinite ones too, are held between min_zoom and max_zoom and end the
    // automatic fit.
    const Case cases[] = {
        {0.0f, 1.5f, FitMode::FitWidth},
        {std::nanf(""), 1.5f, FitMode::FitWidth},
        {-2.0f, min_zoom, FitMode::Manual},
        {inf, max_zoom, FitMode::Manual},
        {-inf, min_zoom, FitMode::Manual},
        {2.5f, 2.5f, FitMode::Manual},
    };
    for (const Case& c : cases) {
        DocumentTab tab(1, pages(3), {});
        tab.zoom = 1.5f;
        tab.go_to_destination(2, DestXyz{10.0f, 10.0f, c.zoom}, pages(3));
        EXPECT_EQ(tab.zoom, c.expected) << c.zoom;
        EXPECT_EQ(tab.fit_mode, c.fit) << c.zoom;
    }
}

TEST(PageDestinations, FitRectangleZoomsToFillTheView) {
    DocumentTab tab(1, pages(3), {});
    tab.view_size = {800, 600};
    // 100 x 50 points on a 600 x 800 page.
    tab.go_to_destination(0, DestFitR{100, 300, 200, 350}, pages(3));
    EXPECT_NEAR(tab.zoom, 6.0f, 1e-4);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    ASSERT_TRUE(tab.pending_destination);
    // The middle of the rectangle is placed in the middle of the view: x is 150 / 600 = 0.25. From
    // the top, the edges are at (800 - 350) / 800 = 0.5625 and (800 - 300) / 800 = 0.625, and y is
    // halfway between.
    EXPECT_FLOAT_EQ(*tab.pending_destination->x, 0.25f);
    EXPECT_FLOAT_EQ(*tab.pending_destination->y, (0.5625f + 0.625f) / 2);
    EXPECT_EQ(tab.pending_destination->in_view, (canvas::ScreenPoint{400, 300}));

    DocumentTab broken(1, pages(3), {});
    // One unusable coordinate rejects the whole rectangle: there is no placement and the fit mode
    // is left alone.
    broken.go_to_destination(0, DestFitR{100, 300, std::nanf(""), 350}, pages(3));
    EXPECT_FALSE(broken.pending_destination);
    EXPECT_EQ(broken.fit_mode, FitMode::FitWidth);
}

TEST(PageDestinations, FitKindsAndMissingPages) {
    DocumentTab tab(1, pages(3), {});
    tab.go_to_destination(1, DestFitH{std::nullopt}, pages(3));
    EXPECT_EQ(tab.fit_mode, FitMode::FitWidth);
    EXPECT_FALSE(tab.pending_destination);  // nothing to place

    tab.go_to_destination(1, DestFitV{300.0f}, pages(3));
    EXPECT_EQ(tab.fit_mode, FitMode::FitHeight);
    ASSERT_TRUE(tab.pending_destination);
    // 300 of the page's 600 points from the left is half its width.
    EXPECT_FLOAT_EQ(*tab.pending_destination->x, 0.5f);

    tab.go_to_destination(1, DestFit{}, pages(3));
    EXPECT_EQ(tab.fit_mode, FitMode::FitPage);
    // The previous call left a destination pending; fitting the whole page has to clear it, or the
    // view would still move to the old spot.
    EXPECT_FALSE(tab.pending_destination);

    // The page is cut to the last one, but a top of 100 was meant for a page that does not exist,
    // so it is not applied there.
    tab.go_to_destination(20, DestFitH{100.0f}, pages(3));
    EXPECT_EQ(tab.current_page, 2u);
    EXPECT_FALSE(tab.pending_destination);
}

}  // namespace
}  // namespace folionix::ui

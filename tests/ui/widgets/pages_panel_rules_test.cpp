#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "ui/widgets/pages_panel_rules.hpp"

namespace folionix::ui::widgets {
namespace {

using Pages = std::vector<std::uint64_t>;

TEST(PagesPanelRules, ThumbnailWidthIsCappedAndNeverBelowOnePoint) {
    EXPECT_FLOAT_EQ(thumbnail_width(300), 150);
    EXPECT_FLOAT_EQ(thumbnail_width(140), 100);
    // A panel narrower than the row margin must not give a negative width.
    EXPECT_FLOAT_EQ(thumbnail_width(20), 1);
    EXPECT_FLOAT_EQ(thumbnail_width(0), 1);
}

TEST(PagesPanelRules, DeleteTakesTheSelectionOrTheCurrentPageButNeverEveryPage) {
    struct Case {
        std::set<std::uint64_t> selection;
        std::uint64_t current;
        std::uint64_t count;
        std::optional<Pages> pages;
        std::uint64_t new_current;
    };
    const Case cases[] = {
        {{0, 1}, 3, 5, Pages{0, 1}, 1},
        {{}, 2, 5, Pages{2}, 2},
        {{}, 4, 5, Pages{4}, 3},  // the last page: the one before it is shown
        {{3, 4}, 4, 5, Pages{3, 4}, 2},
        {{0, 1, 2}, 1, 3, std::nullopt, 0},  // every page
        {{}, 0, 1, std::nullopt, 0},         // the only page
        {{}, 0, 0, std::nullopt, 0},         // no pages at all
    };
    for (const Case& c : cases) {
        const auto deletion = delete_selected_pages(c.selection, c.current, c.count);
        ASSERT_EQ(deletion.has_value(), c.pages.has_value()) << c.current << " of " << c.count;
        if (!deletion) continue;
        EXPECT_EQ(deletion->pages, *c.pages);
        EXPECT_EQ(deletion->current, c.new_current);
    }
}

TEST(PagesPanelRules, InsertionIndexFollowsTheNearestRowCentre) {
    const std::vector<PageRowSpan> rows = {{0, 0, 100}, {1, 104, 204}, {2, 208, 308}};
    EXPECT_EQ(insertion_index(rows, 10), 0u);
    EXPECT_EQ(insertion_index(rows, 50), 1u);    // at the centre: after the row
    EXPECT_EQ(insertion_index(rows, 102), 1u);   // between rows: the tie goes to the earlier row
    EXPECT_EQ(insertion_index(rows, 400), 3u);   // past the end
    EXPECT_EQ(insertion_index({}, 10), std::nullopt);
    EXPECT_EQ(insertion_line_y(rows, 1, 20), 101.0f);
    EXPECT_EQ(insertion_line_y(rows, 3, 20), 328.0f);
    EXPECT_EQ(insertion_line_y(rows, 3, 2), 310.0f);
}

TEST(PagesPanelRules, DroppingDraggedPagesMovesThemAndFollowsTheCurrentPage) {
    // Pages 2 and 3 of ten dropped before page 7 land at 5 and 6.
    const auto move = move_dragged_pages({3, 2, 3}, 7, 4);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->pages, (Pages{2, 3}));
    EXPECT_EQ(move->target, 5u);
    EXPECT_EQ(move->selection, (std::set<std::uint64_t>{5, 6}));
    EXPECT_EQ(move->current, 2u);
    // The current page travels with the dragged pages.
    EXPECT_EQ(move_dragged_pages({2, 3}, 7, 3)->current, 6u);
    // A page after the target shifts by the moved pages.
    EXPECT_EQ(move_dragged_pages({2, 3}, 0, 1)->current, 3u);
    // Dropped where they already are: nothing moves.
    EXPECT_FALSE(move_dragged_pages({2, 3}, 4, 0));
    EXPECT_FALSE(move_dragged_pages({2, 3}, 2, 0));
    // Pages that are not consecutive are gathered even at the first one's place.
    EXPECT_TRUE(move_dragged_pages({2, 5}, 2, 0));
}

TEST(PagesPanelRules, EdgeScrollingNearThePanelEdges) {
    EXPECT_EQ(edge_scroll(110, 100, 500), -10);
    EXPECT_EQ(edge_scroll(300, 100, 500), 0);
    EXPECT_EQ(edge_scroll(470, 100, 500), 10);
}

}  // namespace
}  // namespace folionix::ui::widgets

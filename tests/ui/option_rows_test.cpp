/*
 * Checks the plain functions behind the option rows, without drawing anything: rounding, texts,
 * limits, and the rules for the page grid's move and delete buttons. Stored values can be out of
 * range, so each function is tested with such values as well as with ordinary ones.
 */
#include "ui/widgets/option_rows.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/canvas/page_grid_action.hpp"

namespace folionix::ui::widgets {
namespace {

// Converting a double that does not fit to an integer is undefined in C++, so the odd inputs need
// their own results: negative numbers and NaN become 0, and too large or infinite ones become the
// largest 32-bit number.
TEST(PrintResolution, IsStoredAsAWholeNumberAndNamedOnlyWhenOffered) {
    struct Case {
        double stored;
        std::uint32_t whole;
        std::string_view text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {299.6, 300, "300 dpi"},
        {150, 150, "150 dpi"},
        {600.4, 600, "600 dpi"},
        {200, 200, ""},
        {-5, 0, ""},
        {std::nan(""), 0, ""},
        {1e12, 4294967295u, ""},
        {inf, 4294967295u, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rounded_resolution(c.stored), c.whole) << c.stored;
        // The text is looked up after rounding, so 299.6 still finds the entry for 300.
        EXPECT_EQ(resolution_text(rounded_resolution(c.stored)), c.text) << c.stored;
    }
}

TEST(OptionRowTexts, OutOfRangeValuesReadAsTheirFallback) {
    EXPECT_EQ(two_sided_text(0), "Off");
    EXPECT_EQ(two_sided_text(1), "Flip on long edge");
    EXPECT_EQ(two_sided_text(2), "Flip on short edge");
    EXPECT_EQ(two_sided_text(7), "Flip on short edge");
    EXPECT_EQ(navigation_text(1), "Bookmarks");  // the list says "Bookmarks Panel and Page"
    EXPECT_EQ(navigation_entries[1], "Bookmarks Panel and Page");
    EXPECT_EQ(page_layout_text(6), "Two-Up Continuous (Cover Page)");
    EXPECT_EQ(page_layout_text(200), "Two-Up Continuous (Cover Page)");
    // An empty document still gets an upper limit of 1, because the field counts from 1 and needs
    // a valid range.
    EXPECT_EQ(open_to_field_max(0), 1u);
    EXPECT_EQ(open_to_field_max(12), 12u);
    EXPECT_EQ(watermark_size(0), 72);
    EXPECT_EQ(watermark_size(9), 9);
    EXPECT_EQ(watermark_size(300), 300);
}

TEST(PageGridButtons, GatesAndMovesFollowTheSelection) {
    using namespace canvas;
    // A document must keep one page, so a single page cannot be deleted.
    EXPECT_FALSE(can_delete_page(1));
    EXPECT_TRUE(can_delete_page(2));
    EXPECT_FALSE(can_move_earlier(0));
    EXPECT_TRUE(can_move_earlier(3));
    // Positions count from 0, so 9 is the last of 10 and has nowhere later to go.
    EXPECT_FALSE(can_move_later(9, 10));
    EXPECT_TRUE(can_move_later(5, 10));
    // Moving pages 3 and 5 later starts the block at 4.
    EXPECT_EQ(move_later({3, 5}, 3), (PageGridAction{MovePages{{3, 5}, 4}}));
    // The earlier move starts the block one before 3, at 2. Both pages travel together although
    // page 4 lies between them.
    EXPECT_EQ(move_earlier({3, 5}, 3), (PageGridAction{MovePages{{3, 5}, 2}}));
}

}  // namespace
}  // namespace folionix::ui::widgets

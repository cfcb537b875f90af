/*
 * Checks how the page range field and the selection keep each other up to date, and which pages
 * the organize commands act on. The selection counts pages from 0 while the field's text counts
 * from 1. Each frame the field first follows the selection and then applies what its row reported;
 * a result with pages is the caller's new selection, and an empty result means no change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "ui/page_range/range_field.hpp"
#include "ui/panels/organize_rules.hpp"

namespace folionix::ui {
namespace {

using Pages = std::vector<std::uint64_t>;

TEST(OrganizeRangeField, FollowsTheSelectionAndAppliesWhatTheRowReports) {
    page_range::RangeField field;
    std::set<std::uint64_t> selection = {1, 2, 3};
    page_range::follow_selection(field, selection);
    EXPECT_EQ(field.text, "2-4");

    // Typing is not undone while the selection stays.
    field.text = "6, 1";
    page_range::follow_selection(field, selection);
    EXPECT_EQ(field.text, "6, 1");
    EXPECT_EQ(page_range::apply_outcome(field, {}, selection, 8), std::nullopt);

    // A commit sorts the pages and rewrites the text to match: 6, 1 gives indexes 0 and 5 and
    // reads 1, 6.
    const auto committed = page_range::apply_outcome(field, {.committed = true}, selection, 8);
    EXPECT_EQ(committed, (Pages{0, 5}));
    EXPECT_EQ(field.text, "1, 6");
    // The caller stores the result itself. Following the new selection then has to leave the same
    // text in place.
    selection = {0, 5};
    page_range::follow_selection(field, selection);
    EXPECT_EQ(field.text, "1, 6");

    // Neighbouring pages are joined into a range once sorted, so three numbers become 1-3.
    field.text = "3,1,2";
    EXPECT_EQ(page_range::apply_outcome(field, {.committed = true}, selection, 8),
              (Pages{0, 1, 2}));
    EXPECT_EQ(field.text, "1-3");

    // A picked set is sorted and wins over a commit in the same frame.
    EXPECT_EQ(
        page_range::apply_outcome(field, {.picked = Pages{4, 0}, .committed = true}, selection, 8),
        (Pages{0, 4}));
    EXPECT_EQ(field.text, "1, 5");
}

TEST(OrganizeRangeField, BadTextKeepsTheTextAndSelectionUntilEscape) {
    page_range::RangeField field;
    const std::set<std::uint64_t> selection = {2};
    page_range::follow_selection(field, selection);

    struct Case {
        const char* typed;
        const char* error;
    };
    // With five pages, 2-9 is refused as a whole rather than cut to 2-5. The text stays so that
    // the user can correct it.
    for (const Case& c : {Case{"x", "x is not a page number or label"},
                          Case{"2-9", "page 9 is out of range (1\u20135)"}}) {
        field.text = c.typed;
        EXPECT_EQ(page_range::apply_outcome(field, {.committed = true}, selection, 5),
                  std::nullopt);
        EXPECT_EQ(field.text, c.typed);
        EXPECT_EQ(field.error, c.error);
    }
    // Escape in the same frame as the field's loss of focus: nothing is committed.
    field.text = "1-3";
    EXPECT_EQ(page_range::apply_outcome(field, {.escape = true, .committed = true}, selection, 5),
              std::nullopt);
    // The text returns to the selection, index 2 shown as page 3, and the error left by the last
    // bad text goes with it.
    EXPECT_EQ(field.text, "3");
    EXPECT_FALSE(field.error);
}

// With nothing selected the command acts on the given page alone; otherwise on the sorted
// selection, and page 3 is ignored although it is not part of it.
TEST(OrganizeRules, PagesToActOnAndTheBlankPageAfterThem) {
    EXPECT_EQ(panels::pages_to_act_on({}, 3), (Pages{3}));
    EXPECT_EQ(panels::pages_to_act_on({4, 1}, 3), (Pages{1, 4}));

    // A blank page copies the size of the page before it. A missing width is raised to 1, and
    // reversed corners give their distance, 600 by 500.
    const std::vector<engine::PageInfo> pages = {
        {.x0 = 0, .y0 = 0, .x1 = 595, .y1 = 842},
        {.x0 = 10, .y0 = 0, .x1 = 10, .y1 = 300},  // no width
        {.x0 = 600, .y0 = 500, .x1 = 0, .y1 = 0},  // corners given the other way round
    };
    struct Case {
        std::uint64_t target, at;
        double width, height;
    };
    constexpr std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    // Targets past the end fall back to 612 by 792. Target 7 still gives position 8, but the
    // largest number stays as it is, since adding one would wrap to 0.
    for (const Case& c : {Case{0, 1, 595, 842}, Case{1, 2, 1, 300}, Case{2, 3, 600, 500},
                          Case{7, 8, 612, 792}, Case{last, last, 612, 792}}) {
        const auto blank = panels::blank_page_after(pages, c.target);
        EXPECT_EQ(blank.at, c.at) << c.target;
        EXPECT_DOUBLE_EQ(blank.width, c.width) << c.target;
        EXPECT_DOUBLE_EQ(blank.height, c.height) << c.target;
    }
}

}  // namespace
}  // namespace folionix::ui

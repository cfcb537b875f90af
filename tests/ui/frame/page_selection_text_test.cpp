/*
 * Tests the conversion between typed page selections and lists of page indexes in both directions.
 * The text counts pages from 1 and the indexes from 0. Parsing gives ascending indexes without
 * duplicates, or an error with its kind and the offending text.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/page_range/selection_text.hpp"

namespace folionix::ui::page_range {
namespace {

using Pages = std::vector<std::uint64_t>;
using Kind = engine::PageSelectionError::Kind;

TEST(PageSelectionText, ReadsNumbersAndRangesIntoAscendingSet) {
    struct Case {
        const char* text;
        Pages pages;
    };
    // A backward range is turned round: 7-3 selects pages 3 to 7, which are indexes 2 to 6. Blank
    // text is valid and selects nothing.
    const Case cases[] = {
        {"1-3, 5", {0, 1, 2, 4}},
        {"5;1-3", {0, 1, 2, 4}},
        {" 2 , 2 ", {1}},
        {"7-3", {2, 3, 4, 5, 6}},
        {"+4", {3}},
        {"", {}},
        {"   ", {}},
        {"10", {9}},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_page_selection(c.text, 10);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.pages) << c.text;
    }
}

TEST(PageSelectionText, FailsOnTheFirstBadItem) {
    struct Case {
        const char* text;
        Kind kind;
        const char* page;
    };
    // An item is split at its first hyphen, so 1-2-3 leaves 2-3 as the bad end. The row of nines
    // doesn't fit in 64 bits and therefore counts as no page, not as one out of range.
    const Case cases[] = {
        {"0", Kind::OutOfRange, "0"},
        {"11", Kind::OutOfRange, "11"},
        {"3-", Kind::NotAPage, ""},
        {"-3", Kind::NotAPage, ""},
        {"1-2-3", Kind::NotAPage, "2-3"},
        {"two", Kind::NotAPage, "two"},
        {"1,", Kind::NotAPage, ""},
        {"1,,2", Kind::NotAPage, ""},
        {"99999999999999999999999", Kind::NotAPage, "99999999999999999999999"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_page_selection(c.text, 10);
        ASSERT_FALSE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed.error().kind, c.kind) << c.text;
        EXPECT_EQ(parsed.error().page, c.page) << c.text;
    }
    EXPECT_EQ(parse_page_selection("11", 10).error().to_string(),
              "page 11 is out of range (1\u201310)");
}

TEST(PageSelectionText, LimitsTextLengthAndPageBudget) {
    const std::string long_text(16385, '1');
    const auto too_long = parse_page_selection(long_text, 10);
    ASSERT_FALSE(too_long.has_value());
    // The error keeps just the first 80 characters of the long text.
    EXPECT_EQ(too_long.error().page, std::string(80, '1'));
    // Two full ranges of 600 000 pages pass 1 000 000 together: the second one is refused.
    const auto over = parse_page_selection("1-600000, 1-600000", 600000);
    // Pages count before duplicates are merged: 600 000 twice makes 1 200 000, although the set
    // would hold half of that.
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().page, "1-600000");
}

TEST(PageSelectionText, FormatsRunsAndReadsThemBack) {
    EXPECT_EQ(format_page_selection({0, 1, 2, 4, 6, 7}), "1-3, 5, 7-8");
    EXPECT_EQ(format_page_selection({9}), "10");
    // Two neighbouring pages already form a range.
    EXPECT_EQ(format_page_selection({2, 3}), "3-4");
    EXPECT_EQ(format_page_selection({}), "");
    // The indexes all lie below 10, the page count passed to the parser, and the empty list makes
    // the round trip as empty text.
    for (const Pages& pages : {Pages{0, 1, 2, 4, 6, 7}, Pages{9}, Pages{}, Pages{0, 2, 4, 5}}) {
        EXPECT_EQ(parse_page_selection(format_page_selection(pages), 10), pages);
    }
}

}  // namespace
}  // namespace folionix::ui::page_range

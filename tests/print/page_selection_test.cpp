/*
 * Checks how the text a user types for a page range becomes a list of pages, and how refusals are
 * worded. Input counts pages from 1 while the parser returns indexes from 0, so several tests
 * shift the result with one_based before comparing. Page labels, when given, are tried before
 * plain numbers, both for single items and for the ends of a range. The error tests cover the
 * English text and its translation.
 */
#include "print/page_selection.hpp"

#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "organize/page_label_range.hpp"
#include "organize/page_label_reader.hpp"
#include "pages/page.hpp"
#include "support/corpus.hpp"

namespace folionix::print {
namespace {

using Pages = std::vector<std::uint64_t>;

Pages one_based(Pages pages) {
    for (auto& page : pages)
        ++page;
    return pages;
}

TEST(PrintPageSelection, NumbersRangesSubsetsAndReversal) {
    struct Case {
        // No text and blank text both select the whole document.
        std::optional<std::string_view> text;
        PageSubset subset;
        bool reverse;
        Pages pages;  // 1-based
    };
    // The subset is taken before the order is reversed: the even positions of 1 to 10 are 2, 4, 6,
    // 8, 10, which reversed give 10, 8, 6, 4, 2. Reversing first would give 9, 7, 5, 3, 1.
    // Repeated pages are kept, and empty items between commas are ignored.
    const std::vector<Case> cases = {
        {std::nullopt, PageSubset::All, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"   ", PageSubset::Even, true, {10, 8, 6, 4, 2}},
        {"1-3;6", PageSubset::All, false, {1, 2, 3, 6}},
        {"1 - 3", PageSubset::All, false, {1, 2, 3}},
        {"8-", PageSubset::All, false, {8, 9, 10}},
        {"-2", PageSubset::All, false, {1, 2}},
        {"5-2", PageSubset::All, false, {5, 4, 3, 2}},
        {"3, 1-3", PageSubset::All, false, {3, 1, 2, 3}},
        {"1,,3,", PageSubset::All, false, {1, 3}},
        {"+4", PageSubset::All, false, {4}},
        // Odd and even count positions in the selection, not page numbers.
        {"2-5", PageSubset::Odd, false, {2, 4}},
        {"7", PageSubset::Odd, false, {7}},
    };
    for (const Case& c : cases) {
        auto pages = parse_page_selection(10, c.text, {}, c.subset, c.reverse);
        ASSERT_TRUE(pages) << c.text.value_or("(none)") << ": " << pages.error().to_string();
        EXPECT_EQ(one_based(*pages), c.pages) << c.text.value_or("(none)");
    }
}

TEST(PrintPageSelection, RefusalsNameTheItem) {
    // The message quotes the item without its surrounding spaces. An en dash does not make a
    // range, and a number too large for 64 bits is refused as unreadable, not as out of range.
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"0", "page 0 is out of range (1\u201310)"},
        {"2, 11", "page 11 is out of range (1\u201310)"},
        {"4.5", "4.5 is not a page number or label"},
        {" iv ", "iv is not a page number or label"},
        {"1\u20133", "1\u20133 is not a page number or label"},
        {"+", "+ is not a page number or label"},
        {"1234567890123456789012345", "1234567890123456789012345 is not a page number or label"},
    };
    for (const auto& [text, message] : cases) {
        auto pages = parse_page_selection(10, text, {}, PageSubset::All, false);
        ASSERT_FALSE(pages) << text;
        EXPECT_EQ(pages.error().to_string(), message) << text;
    }
    // A single selected page stands at position 1, so the even subset leaves nothing to print.
    auto even = parse_page_selection(10, "7", {}, PageSubset::Even, false);
    ASSERT_FALSE(even);
    EXPECT_EQ(even.error(), PrintError::no_pages());
    // A lone hyphen selects the whole document, which here is exactly the limit. The repeated page
    // 1 goes one over, as the limit counts selected pages with their repeats.
    auto repeated = parse_page_selection(kMaxSelectedPages, "-, 1", {}, PageSubset::All, false);
    ASSERT_FALSE(repeated);
    EXPECT_EQ(repeated.error().kind(), PrintError::Kind::TooManyPages);
}

TEST(PrintPageSelection, LabelsComeBeforeNumbers) {
    const std::vector<std::string> roman_then_decimal = {"i", "ii", "iii", "1", "2", "3"};
    // The label "1" belongs to the fourth page, so the result is index 3 and not 0.
    EXPECT_EQ(resolve_page_token("1", 6, roman_then_decimal), 3u);
    EXPECT_EQ(resolve_page_token("ii", 6, roman_then_decimal), 1u);
    const std::vector<std::string> dashed = {"A-1", "A-2", "A-3", "B"};
    // Labels may contain hyphens, so the split has to fall where both sides are labels: A-1 and
    // A-3, indexes 0 to 2. "A-2" as a whole is a label and no range, and "A-3-" runs from index 2
    // to the end.
    auto range = parse_page_selection(4, "A-1-A-3", dashed, PageSubset::All, false);
    ASSERT_TRUE(range);
    EXPECT_EQ(*range, (Pages{0, 1, 2}));
    EXPECT_EQ(parse_page_selection(4, "A-2", dashed, PageSubset::All, false), Pages{1});
    EXPECT_EQ(parse_page_selection(4, "A-3-", dashed, PageSubset::All, false), (Pages{2, 3}));
}

TEST(PrintPageSelection, ResolvesTheLabelsOfARealFile) {
    FOLIONIX_REQUIRE_CORPUS();
    const auto bytes = testing::read_file_bytes(testing::kCorpus / "pages/page-labels-11.pdf");
    auto doc = cos::Document::open(cos::make_buffer(bytes), cos::Credentials{});
    ASSERT_TRUE(doc);
    auto ranges = organize::read_page_labels(*doc);
    ASSERT_TRUE(ranges);
    const std::vector<std::string> labels =
        organize::page_label_texts(*ranges, pages::catalog_pages(*doc).size());
    ASSERT_EQ(labels.size(), 11u);
    // One label in this file is "pre-", hyphen included. So "pre-" means that one page and not an
    // open range, and "pre--vi" runs from it to "vi". "q-" is an open range to the last page.
    const std::vector<std::pair<std::string_view, Pages>> cases = {
        {"vi", {7}},      {"v-vii", {6, 7, 8}}, {"pre--vi", {1, 2, 3, 4, 5, 6, 7}},
        {"q-", {10, 11}}, {"pre-", {1}},
    };
    for (const auto& [text, expected] : cases) {
        auto pages = parse_page_selection(labels.size(), text, labels, PageSubset::All, false);
        ASSERT_TRUE(pages) << text << ": " << pages.error().to_string();
        EXPECT_EQ(one_based(*pages), expected) << text;
    }
}

TEST(PrintError, LocalizedFillsTheTranslatedText) {
    // Looks up the English template with its placeholders still in place, so the values are filled
    // in after translation. Unknown text comes back unchanged.
    const i18n::Translate shout = [](std::string_view english) -> std::string_view {
        if (english == "{page} is not a page number or label")
            return "{page} ist keine Seite";
        if (english == "page {n} is out of range (1\u2013{count})")
            return "Seite {n} fehlt ({count})";
        return english;
    };
    EXPECT_EQ(PrintError::not_a_page("x").localized(shout), "x ist keine Seite");
    EXPECT_EQ(PrintError::page_out_of_range(12, 3).localized(shout), "Seite 12 fehlt (3)");
    // Messages composed elsewhere are never translated.
    EXPECT_EQ(PrintError::spool("{page} is not a page number or label").localized(shout),
              "{page} is not a page number or label");
}

}  // namespace
}  // namespace folionix::print

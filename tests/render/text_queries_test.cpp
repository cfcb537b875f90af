#include <gtest/gtest.h>

#include "render/page_text.hpp"
#include "text_fixtures.hpp"

namespace folionix::render {
namespace {

using testing::page_of;

TEST(PageTextQueries, RangesGiveOneBoxPerLineAndTheirText) {
    PageText page = page_of({{"ab", "cd"}, {"ef"}, {"gh"}});
    EXPECT_EQ(page.range_rects(0, page.chars.size()).size(), 3u);
    EXPECT_EQ(page.text_range(0, page.chars.size()), "ab cd\nef\ngh");
    EXPECT_EQ(page.text_range(1, 3), "b c");
    EXPECT_EQ(page.text_range(5, 99), "f\ngh");

    const std::size_t picked[] = {0, 1, 4, 5};
    EXPECT_EQ(page.text_of_chars(picked), "ab ef");
    EXPECT_EQ(page.selection_rects(picked).size(), 2u);
}

TEST(PageTextQueries, RubberBandSelection) {
    PageText page = page_of({{"ab", "cd"}, {"ef"}});
    auto inside = page.chars_in_rect(Point{30, 20}, Point{0, 0});
    EXPECT_EQ(inside, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(page.selected_text(inside), "ab cd\nef");
    EXPECT_TRUE(page.chars_in_rect(Point{500, 500}, Point{600, 600}).empty());
}

TEST(PageTextQueries, WordAndNearestCharacter) {
    PageText page = page_of({{"ab", "cde"}, {"f"}});
    EXPECT_EQ(page.word_range(3), (std::pair<std::size_t, std::size_t>{2, 4}));
    EXPECT_EQ(page.word_range(0), (std::pair<std::size_t, std::size_t>{0, 1}));
    EXPECT_EQ(page.word_range(99), std::nullopt);

    EXPECT_EQ(page.nearest_char(Point{3, 5}), 0u);
    EXPECT_EQ(page.nearest_char(Point{1000, 5}), 4u);  // far right on the first line
    EXPECT_EQ(PageText{}.nearest_char(Point{0, 0}), std::nullopt);
}

TEST(PageTextQueries, FindAll) {
    PageText page = page_of({{"Cat", "catalog", "CAT"}, {"con-"}, {"cat"}});
    const auto all = page.find_all("cat", false, false, 100);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (CharRange{0, 3}));
    EXPECT_EQ(page.find_all("cat", true, false, 100).size(), 2u);
    EXPECT_EQ(page.find_all("cat", false, true, 100).size(), 3u);
    EXPECT_EQ(page.find_all("cat", false, false, 1).size(), 1u);
    EXPECT_TRUE(page.find_all("cat", false, false, 0).empty());
    EXPECT_TRUE(page.find_all("   ", false, false, 10).empty());
    // A line break reads as one space; the hyphen stays.
    EXPECT_EQ(page.find_all("con-  cat", false, false, 10),
              (std::vector<CharRange>{CharRange{13, 20}}));
}

TEST(PageTextQueries, AWordBrokenAtALineEndHyphenIsFoundWholeWithItsHyphen) {
    // Both pieces and the hyphen between them fall in the range, so marks cover all three.
    const PageText page = page_of({{"the", "Spi-"}, {"derMonkey", "engine"}, {"Spi-"}, {"4"}});
    struct Case {
        std::string_view query;
        bool whole_word;
        std::vector<CharRange> hits;
    };
    const std::vector<Case> cases{
        {"SpiderMonkey", true, {{3, 16}}},
        {"spidermonkey engine", false, {{3, 22}}},
        {"Spi- derMonkey", false, {{3, 16}}},  // the text as extracted still matches
        {"Spider", false, {{3, 10}}},
        {"Spi4", false, {}},  // before a digit the hyphen may be a minus sign
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.find_all(c.query, false, c.whole_word, 10), c.hits) << c.query;
}

TEST(PageTextQueries, TextsNoPageDrawsAreSearchedAsPagesAre) {
    std::string long_body(40'000, 'x');
    long_body.replace(16'380, 13, " SpiderMonkey");  // across the first window's end
    struct Case {
        std::string text;  // owned: one case's text is built in place
        std::string_view query;
        bool whole_word;
        bool found;
    };
    const std::vector<Case> cases{
        {"Author: Jane Doe", "jane doe", false, true},
        {"Jane\nDoe", "Jane Doe", true, true},  // a line break reads as a space
        {"Spi-\ndermonkey", "SpiderMonkey", true, true},
        {"Janet", "Jane", true, false},
        {"Caf\xC3\xA9 Jane", "caf\xC3\xA9", true, true},
        {long_body, "SpiderMonkey", false, true},
        {long_body, "Spider Monkey", false, false},
        {std::string(16'384, 'x') + "Jane", "Jane", true, false},  // "xJane" across a window edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_contains(c.text, c.query, false, c.whole_word), c.found)
            << c.text.substr(0, 20) << " / " << c.query;
}

TEST(QuadPointsForRect, FollowsViewRotation) {
    PageGeometry page{Box{0, 0, 100, 200}, 100, 200, 0};
    const Box rect{10, 20, 30, 40};
    auto q = quad_points_for_rect(page, rect);
    EXPECT_EQ(q[0], (QuadPoint{10, 180}));
    EXPECT_EQ(q[3], (QuadPoint{30, 160}));

    page.rotation = 90;
    page.shown_width = 200;
    page.shown_height = 100;
    q = quad_points_for_rect(page, rect);
    EXPECT_DOUBLE_EQ(q[0].x, 0.2 * 100);
    EXPECT_DOUBLE_EQ(q[0].y, 200 - (1 - 0.05) * 200);

    page.rotation = 45;  // treated as 0
    EXPECT_EQ(quad_points_for_rect(page, rect)[0], (QuadPoint{5, 200 - 0.2 * 200}));
}

TEST(QuadPointsForRect, ACharactersRectangleBecomesItsQuadOnThePage) {
    // A page box that does not start at the origin, turned upside down.
    const PageGeometry page{Box{50, 100, 150, 300}, 100, 200, 180};
    const PageText text;
    const auto q = text.char_quad(page, Box{10, 20, 30, 40});
    // Fractions (0.1, 0.1)-(0.3, 0.2) of the shown page: a half turn starts from the far corner.
    EXPECT_EQ(q[0], (QuadPoint{50 + 0.9 * 100, 300 - 0.9 * 200}));
    EXPECT_EQ(q[3], (QuadPoint{50 + 0.7 * 100, 300 - 0.8 * 200}));
    EXPECT_EQ(q, quad_points_for_rect(page, Box{10, 20, 30, 40}));
}

}  // namespace
}  // namespace folionix::render

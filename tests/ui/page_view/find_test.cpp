/*
 * Checks how a document tab searches its pages. A test puts page texts and a query into the tab,
 * then restart_find gathers the hits and chooses one, or step_hit moves from the chosen hit to a
 * neighbour. Both calls also change the page being read, so the assertions follow the hit index,
 * the current page, the history and the pending scroll together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {
namespace {

using testing::pages;

// A page text of one character per letter, every character at the same height from the top.
std::shared_ptr<const render::PageText> text_of(std::string_view letters, float y = 100) {
    auto text = std::make_shared<render::PageText>();
    for (const char c : letters) {
        render::PageChar ch;
        ch.text = std::string(1, c);
        ch.rect = {0, y, 5, y + 10};
        text->chars.push_back(ch);
    }
    return text;
}

// Four of the twelve pages have text. "cat" occurs once on pages 2 and 5 and twice on page 9, so a
// full search gives four hits in page order; page 7 is there as a miss.
DocumentTab searching_tab(std::uint64_t current) {
    DocumentTab tab(1, pages(12), {});
    tab.current_page = current;
    tab.page_texts = {
        {2, text_of("xx cat")}, {5, text_of("cat")}, {9, text_of("cat cat")}, {7, text_of("dog")}};
    tab.find = FindState{};
    tab.find->query = "cat";
    return tab;
}

// From page 6 the hits on pages 2 and 5 lie behind, so index 2, the first on page 9, is chosen.
// From page 10 nothing follows and the choice wraps to index 0 on page 2.
TEST(FindInDocument, RestartPicksTheFirstHitFromTheCurrentPage) {
    DocumentTab tab = searching_tab(6);
    tab.restart_find();
    ASSERT_EQ(tab.find->hits.size(), 4u);
    // "xx cat" has its match at characters 3 to 5, so the hit's end, 6, is exclusive.
    EXPECT_EQ(tab.find->hits[0], (FindHit{2, 3, 6}));
    EXPECT_EQ(tab.find->current, 2u);
    EXPECT_EQ(tab.current_page, 9u);
    EXPECT_EQ(tab.find->searched, "cat");
    EXPECT_TRUE(tab.back_history.empty());  // showing a hit is no jump

    DocumentTab late = searching_tab(10);
    late.restart_find();
    EXPECT_EQ(late.find->current, 0u);
    EXPECT_EQ(late.current_page, 2u);
}

// A page whose text failed is asked for again by the next search, so one failure does not leave
// it out of every search after.
TEST(FindInDocument, ANewSearchAsksAgainForTextsThatFailed) {
    DocumentTab tab = searching_tab(0);
    tab.text_errors = {3, 11};
    tab.restart_find();
    EXPECT_TRUE(tab.text_errors.empty());
    EXPECT_EQ(tab.find->hits.size(), 4u);
}

TEST(FindInDocument, BlankQueryIsStoredButFindsNothing) {
    DocumentTab tab = searching_tab(0);
    tab.find->query = "   ";
    tab.restart_find();
    EXPECT_TRUE(tab.find->hits.empty());
    EXPECT_EQ(tab.find->searched, "   ");
    EXPECT_FALSE(tab.pending_scroll);
}

TEST(FindInDocument, StepsWrapAround) {
    DocumentTab tab = searching_tab(0);
    tab.find->hits = {{2, 0, 1}, {5, 0, 1}, {9, 0, 1}};
    tab.find->current = 0;
    tab.step_hit(false);
    EXPECT_EQ(tab.find->current, 2u);
    EXPECT_EQ(tab.current_page, 9u);
    EXPECT_EQ(tab.back_history, (std::vector<std::uint64_t>{0}));

    // With no hit chosen, a forward step lands on index 1, as if index 0 had been current.
    tab.find->current.reset();
    tab.step_hit(true);
    EXPECT_EQ(tab.find->current, 1u);
    EXPECT_EQ(tab.current_page, 5u);
}

TEST(FindInDocument, HitsAreShownWithContextAbove) {
    struct Case {
        float hit_y;
        float fraction;
    };
    // On a page 800 high, a hit at 460 less 60 of context gives 400, or 0.5. A hit at 40 would go
    // negative and stops at 0; one at 2000 stops at 1.
    for (const Case& c : std::vector<Case>{{40, 0}, {460, 0.5f}, {2000, 1}}) {
        DocumentTab tab(1, pages(3, 600, 800), {});
        tab.page_texts = {{1, text_of("cat", c.hit_y)}};
        tab.find = FindState{};
        tab.find->query = "cat";
        tab.restart_find();
        SCOPED_TRACE(c.hit_y);
        EXPECT_EQ(tab.pending_scroll, (PendingScroll{1, c.fraction}));
    }
}

}  // namespace
}  // namespace folionix::ui

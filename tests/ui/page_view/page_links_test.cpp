#include <gtest/gtest.h>

#include "ui/canvas/page_store.hpp"

namespace folionix::ui::canvas {
namespace {

annot::LinkInfo page_links_test_link(std::uint64_t page, std::uint64_t index) {
    annot::LinkInfo link;
    link.page = page;
    link.index = index;
    return link;
}

// Frames ask for the same pages again and again: each page is read once while it is kept, the
// oldest page goes first, and links handed out stay valid after their page is dropped.
TEST(PageLinks, ReadsEachPageOnceWhileKeptAndDropsTheOldest) {
    std::vector<std::uint64_t> reads;
    const PageLinks links([&](std::uint64_t page) {
        reads.push_back(page);
        return std::vector{page_links_test_link(page, 1), page_links_test_link(page, 4)};
    });
    const PageLinks::List first = links.on_page(0);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[1].index, 4u);
    links.on_page(1);
    links.on_page(0);  // moves page 0 behind page 1
    EXPECT_EQ(reads, (std::vector<std::uint64_t>{0, 1}));
    for (std::uint64_t page = 2; page <= PageLinks::kKeptPages; ++page) links.on_page(page);
    EXPECT_EQ(links.kept_pages(), PageLinks::kKeptPages);
    reads.clear();
    links.on_page(0);  // still kept: page 1 was the oldest
    links.on_page(1);
    EXPECT_EQ(reads, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ((*first)[0].page, 0u);
}

TEST(PageLinks, AFixedListIsSplitByPageAndAnEmptyStoreHasNone) {
    const PageLinks fixed({page_links_test_link(2, 0), page_links_test_link(0, 3),
                           page_links_test_link(2, 5)});
    EXPECT_EQ(fixed.on_page(2)->size(), 2u);
    EXPECT_EQ(fixed.on_page(1)->size(), 0u);
    const PageLinks none;
    EXPECT_TRUE(none.on_page(0)->empty());
}

}  // namespace
}  // namespace folionix::ui::canvas

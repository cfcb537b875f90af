#include <gtest/gtest.h>

#include "ui/canvas/link_destination.hpp"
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

// Every kind a link may name reaches the tab as one of its six; what cannot be followed
// leaves the page alone.
TEST(LinkDestination, KindsMapToTheViewsATabTakes) {
    using Numbers = std::vector<std::optional<double>>;
    const auto view = [](std::string kind, Numbers numbers) {
        return destination_view_of(annot::DestinationFit{std::move(kind), std::move(numbers)});
    };
    const DestinationView xyz = view("XYZ", {std::nullopt, 700, 2.5});
    ASSERT_TRUE(std::holds_alternative<DestXyz>(xyz));
    EXPECT_EQ(std::get<DestXyz>(xyz).left, std::nullopt);
    EXPECT_EQ(std::get<DestXyz>(xyz).top, 700.0f);
    EXPECT_EQ(std::get<DestXyz>(xyz).zoom, 2.5f);
    EXPECT_TRUE(std::holds_alternative<DestXyz>(view("XYZ", {})));
    EXPECT_TRUE(std::holds_alternative<DestFit>(view("Fit", {})));
    EXPECT_TRUE(std::holds_alternative<DestFit>(view("FitB", {})));
    ASSERT_TRUE(std::holds_alternative<DestFitH>(view("FitBH", {300})));
    EXPECT_EQ(std::get<DestFitH>(view("FitH", {300})).top, 300.0f);
    EXPECT_EQ(std::get<DestFitV>(view("FitBV", {40})).left, 40.0f);
    EXPECT_EQ(std::get<DestFitV>(view("FitV", {})).left, std::nullopt);
    const DestinationView rect = view("FitR", {10, 20, 110, 70});
    ASSERT_TRUE(std::holds_alternative<DestFitR>(rect));
    EXPECT_EQ(std::get<DestFitR>(rect).right, 110.0f);
    EXPECT_EQ(std::get<DestFitR>(rect).top, 70.0f);
    EXPECT_TRUE(std::holds_alternative<DestPageOnly>(view("FitR", {10, 20, std::nullopt, 70})));
    EXPECT_TRUE(std::holds_alternative<DestPageOnly>(view("FitR", {10, 20, 110})));
    EXPECT_TRUE(std::holds_alternative<DestPageOnly>(view("fit", {})));
}

}  // namespace
}  // namespace folionix::ui::canvas

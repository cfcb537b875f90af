/*
 * Checks how one frame of the page view decides what to render next and which tiles to keep. A
 * FrameRenderInput carries the frame's visible pages, scale and key; add_neighbour_wishes appends
 * wishes to it, and settle_render_requests turns those into the ordered render_requests of the
 * DocumentTab. retain_tiles trims the tab's tile_renders. The tests fill tab and input by hand and
 * call one step at a time, so scale and key must be set as a pair.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/frame_requests.hpp"

namespace folionix::ui::canvas {
namespace {

using testing::page;
using testing::pages;

// Keeps the order of the wishes, so a comparison also checks which neighbour comes first.
std::vector<std::uint64_t> wish_pages(const std::vector<RenderWish>& wishes) {
    std::vector<std::uint64_t> out;
    for (const RenderWish& w : wishes)
        out.push_back(w.page);
    return out;
}

TEST(FrameRequests, NeighboursOfAPageAtATimeView) {
    struct Case {
        bool two_page;
        std::vector<std::uint64_t> visible;
        std::vector<std::uint64_t> expected;
    };
    // Pages after the visible ones come before those preceding them: 5 gives 6, then 4. At either
    // end of the ten pages the side that does not exist is left out.
    const std::vector<Case> cases = {
        {false, {5}, {6, 4}},   {true, {5, 6}, {7, 8, 3, 4}}, {false, {0}, {1}},
        {true, {8, 9}, {6, 7}}, {true, {0}, {1, 2}},
    };
    for (const Case& c : cases) {
        DocumentTab tab(1, pages(10), {1, FitMode::FitWidth, c.two_page, false, false});
        FrameRenderInput input;
        input.visible = c.visible;
        add_neighbour_wishes(tab, pages(10), input);
        EXPECT_EQ(wish_pages(input.wishes), c.expected);
    }
    DocumentTab continuous(1, pages(10), {});
    FrameRenderInput input;
    input.visible = {5};
    add_neighbour_wishes(continuous, pages(10), input);
    EXPECT_TRUE(input.wishes.empty());
}

TEST(FrameRequests, LargeNeighboursAreShrunk) {
    std::vector<engine::PageInfo> list = pages(3);
    list[1] = page(4000, 3000);
    DocumentTab tab(1, list, {1, FitMode::FitWidth, false, false, false});
    tab.render_errors[2] = "failed before";
    FrameRenderInput input;
    input.visible = {0};
    input.render_scale = 1.5f;
    input.render_key = render_key_for(1.5f);
    add_neighbour_wishes(tab, list, input);
    ASSERT_EQ(input.wishes.size(), 1u);
    // The longer side is brought to 4000 * 0.512 = 2048 pixels. The key follows this reduced
    // scale, not the frame's: 0.512 * 65536 = 33554.4, without the fraction.
    EXPECT_FLOAT_EQ(input.wishes[0].scale, 0.512f);
    EXPECT_EQ(input.wishes[0].key, 33554u);
    // Out-of-range scales end at the key's limits, since converting such a float to an unsigned
    // integer is undefined in C++.
    EXPECT_EQ(render_key_for(-1), 0u);
    EXPECT_EQ(render_key_for(1e30f), ~std::uint64_t{0});
}

TEST(FrameRequests, TilesOfOtherZoomsAreHeldTo64) {
    DocumentTab tab(1, pages(10), {});
    tab.current_page = 4;
    for (int i = 0; i < 70; ++i) {
        // Keys from 1.01 to 1.70 times the present scale of 1.0: the lowest are nearest.
        const std::uint64_t key = render_key_for(1.0f + 0.01f * float(i + 1));
        tab.tile_renders[{4, key, i, 0}] =
            std::make_shared<const Texture>(Texture{1, 512, 512});  // 1 MiB
    }
    tab.tile_renders[{8, render_key_for(1.0f), 0, 0}] = std::make_shared<const Texture>();
    FrameRenderInput input;
    input.render_scale = 1.0f;
    input.render_key = render_key_for(1.0f);
    input.visible = {4};
    retain_tiles(tab, input);
    // 71 tiles went in. At four bytes a pixel, 64 of the large ones are also 64 MiB, so a limit by
    // count and one by memory would agree here.
    EXPECT_EQ(tab.tile_renders.size(), 64u);
    EXPECT_TRUE(tab.tile_renders.contains({4, render_key_for(1.01f), 0, 0}));
    EXPECT_FALSE(tab.tile_renders.contains({4, render_key_for(1.7f), 69, 0}));
}

TEST(FrameRequests, WishesInOrderThenTexts) {
    DocumentTab tab(1, pages(300), {});
    tab.current_page = 298;
    FrameRenderInput input;
    input.render_scale = 2;
    input.render_key = render_key_for(2);
    input.visible = {298, 299};
    RenderWish tile{299, input.render_key, 2, TileRequest{0, 0, 256, 256}};
    // Listed in the reverse of the expected order, so the result has to come from sorting by
    // distance to page 298.
    input.wishes = {
        tile, {299, input.render_key, 2, std::nullopt}, {298, input.render_key, 2, std::nullopt}};
    tab.find = FindState{};
    tab.find->searched = " word ";
    settle_render_requests(tab, pages(300), input);
    ASSERT_EQ(tab.render_requests.size(), 3u + 300u);
    EXPECT_EQ(tab.render_requests[0].page, 298u);
    EXPECT_FALSE(tab.render_requests[1].tile);  // whole page before tile at equal distance
    EXPECT_TRUE(tab.render_requests[2].tile);
    EXPECT_EQ(tab.render_requests[0].option, 0);
    EXPECT_TRUE(tab.render_requests[3].text);
    EXPECT_EQ(tab.render_requests[3].page, 298u);
    EXPECT_EQ(tab.render_requests[4].page, 299u);
    EXPECT_EQ(tab.render_requests[5].page, 0u);  // then on from the current page, wrapping
    EXPECT_EQ(tab.render_requests.back().page, 297u);
    EXPECT_EQ(tab.visible_pages, (std::set<std::uint64_t>{298, 299}));

    DocumentTab hand(1, pages(5), {});
    FrameRenderInput idle;
    idle.visible = {0};
    // With the hand tool not even the text of the visible page is requested.
    idle.hand_tool = true;
    settle_render_requests(hand, pages(5), idle);
    EXPECT_TRUE(hand.render_requests.empty());
}

TEST(FrameRequests, MovingViewSparesSlowPagesThatHaveAnImage) {
    DocumentTab tab(1, pages(5), {});
    tab.slow_pages = {1, 2};
    // Key 1 is not the present key, yet an image of another scale is enough to hold back both
    // wishes of page 1. Page 2 is just as slow but has nothing to show, so its wish goes through.
    tab.page_renders[1] = {std::make_shared<const Texture>(), 1};
    tab.page_texts[1] = tab.page_texts[2] = std::make_shared<render::PageText>();
    tab.scroll_settle_until = 10;
    FrameRenderInput input;
    input.now = 5;
    input.render_scale = 1;
    input.render_key = render_key_for(1);
    input.visible = {1, 2};
    input.wishes = {{1, input.render_key, 1, std::nullopt},
                    {1, input.render_key, 1, TileRequest{0, 0, 8, 8}},
                    {2, input.render_key, 1, std::nullopt}};
    settle_render_requests(tab, pages(5), input);
    ASSERT_EQ(tab.render_requests.size(), 1u);
    EXPECT_EQ(tab.render_requests[0].page, 2u);

    input.now = 20;  // settled: everything is asked for
    settle_render_requests(tab, pages(5), input);
    // The second call replaces the earlier list; appending to it would give four.
    EXPECT_EQ(tab.render_requests.size(), 3u);
}

}  // namespace
}  // namespace folionix::ui::canvas

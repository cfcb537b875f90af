/*
 * Checks how wanted_renders turns a tab's queued requests into an ordered list of renders, and
 * which cached textures and page texts it drops on the way. The tests that call it fill a
 * DocumentTab by hand, then look at both the returned list and the tab, because the call changes
 * the tab. It also empties render_requests, so a second call on the same tab needs the queue
 * filled again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/wanted_renders.hpp"

namespace folionix::ui::canvas {
namespace {

using testing::pages;

// Textures that count their releases.
struct FakeTextures {
    std::shared_ptr<int> released = std::make_shared<int>(0);
    TextureRef make(std::uint32_t w, std::uint32_t h) {
        // The deleter holds its own reference to the count. A tab declared before its FakeTextures
        // is destroyed after it, so textures can be released when the struct is already gone.
        auto counter = released;
        return TextureRef(new Texture{1, w, h}, [counter](const Texture* t) {
            ++*counter;
            delete t;
        });
    }
};

// Key 7 is also the key the tests give their page textures, so a default request matches an image
// already held.
RenderRequest page_request(std::uint64_t page, std::uint64_t key = 7, float scale = 1) {
    RenderRequest r;
    r.page = page;
    r.key = key;
    r.scale = scale;
    return r;
}

RenderRequest text_request(std::uint64_t page) {
    RenderRequest r;
    r.page = page;
    r.key = text_key_bit;
    r.text = true;
    return r;
}

std::vector<std::uint64_t> pages_of(const std::vector<RenderRequest>& list) {
    std::vector<std::uint64_t> out;
    for (const RenderRequest& r : list)
        out.push_back(r.page);
    return out;
}

TEST(WantedRenders, PixelSizesOfOddPages) {
    EXPECT_EQ(pixel_size(0, 0, 2), (PixelSize{1, 1}));
    EXPECT_EQ(pixel_size(100, 50, 1.5f), (PixelSize{150, 75}));  // the 0.01 keeps 150 exact
    EXPECT_EQ(pixel_size(100, 50, std::nanf("")), (PixelSize{1, 1}));
    EXPECT_EQ(pixel_size(1e30f, 10, 1e9f).width, 1u);  // infinite: one pixel
    EXPECT_EQ(pixel_size(1e10f, 1, 1.0f).width, 4294967295u);
    // At four bytes a pixel the true size is about 7.4e19, past the 64-bit limit of about 1.8e19.
    // The result saturates; a wrapped product could look small enough for a budget.
    EXPECT_EQ(pixel_bytes({4294967295u, 4294967295u}), ~std::uint64_t{0});
}

// Page 0 already holds its image for key 7, so its first request needs no work, and the later one
// with key 9 is ignored. If the last request won, page 0 would be in the result.
TEST(WantedRenders, FirstRequestForAPageWins) {
    DocumentTab tab(1, pages(3), {});
    FakeTextures textures;
    tab.visible_pages = {0};
    tab.page_renders[0] = {textures.make(10, 10), 7};
    tab.render_requests = {page_request(0, 7), page_request(0, 9), page_request(1, 7)};
    const auto wanted = wanted_renders(tab, pages(3), 3, 1);
    EXPECT_EQ(pages_of(wanted), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(tab.render_requests.empty());
}

TEST(WantedRenders, VisiblePagesPassTheLimits) {
    // 30 visible pages of 16 MiB each: far over the budget, all requested.
    const auto big = pages(40, 2048, 2048);
    DocumentTab tab(1, big, {});
    for (std::uint64_t p = 0; p < 30; ++p) {
        tab.visible_pages.insert(p);
        tab.render_requests.push_back(page_request(p));
    }
    tab.render_requests.push_back(page_request(35));  // not visible: over both limits
    const auto wanted = wanted_renders(tab, big, 40, 1);
    EXPECT_EQ(wanted.size(), 30u);
    EXPECT_EQ(wanted.back().page, 29u);

    // One page over the whole budget on its own is never requested off screen.
    const auto huge = pages(2, 6000, 6000);
    DocumentTab alone(1, huge, {});
    alone.render_requests = {page_request(1)};
    EXPECT_TRUE(wanted_renders(alone, huge, 2, 1).empty());
    alone.visible_pages = {1};
    alone.render_requests = {page_request(1)};
    EXPECT_EQ(wanted_renders(alone, huge, 2, 1).size(), 1u);
}

// The 10 x 10 textures are tiny, so it is the number of images that meets a limit here: pages 0 to
// 23 stay and 40 - 24 = 16 are released.
TEST(WantedRenders, KeepsTheNearestImagesAndReleasesTheRest) {
    DocumentTab tab(1, pages(40), {});
    FakeTextures textures;
    for (std::uint64_t p = 0; p < 40; ++p)
        tab.page_renders[p] = {textures.make(10, 10), 7};
    // The stale key makes page 0 due again, but its old texture stays and is one of the 24 counted
    // below.
    tab.page_renders[0].key = stale_render_key;
    tab.visible_pages = {0};
    tab.render_requests = {page_request(0)};
    const auto wanted = wanted_renders(tab, pages(40), 40, 1);
    EXPECT_EQ(pages_of(wanted), (std::vector<std::uint64_t>{0}));  // stale: asked again
    ASSERT_EQ(tab.page_renders.size(), 24u);
    EXPECT_EQ(tab.page_renders.rbegin()->first, 23u);  // the 23 nearest stay beside it
    EXPECT_EQ(*textures.released, 16);
}

TEST(WantedRenders, TilesArePerKeyAndOnce) {
    DocumentTab tab(1, pages(5), {});
    FakeTextures textures;
    RenderRequest tile = page_request(2, 5);
    tile.tile = TileRequest{1, 1, 256, 256};
    tab.visible_pages = {2};
    // Both tiles belong to page 4. The one with key 5 goes because that is the key now requested
    // for page 2, and its entry in stale_tiles must go with it.
    tab.tile_renders[{4, 5, 0, 0}] = textures.make(256, 256);  // same scale, off screen: goes
    tab.tile_renders[{4, 9, 0, 0}] = textures.make(256, 256);  // another scale: stays
    tab.stale_tiles.insert({4, 5, 0, 0});
    tab.render_requests = {tile, tile};
    const auto wanted = wanted_renders(tab, pages(5), 5, 1);
    EXPECT_EQ(wanted.size(), 1u);
    EXPECT_EQ(tab.tile_renders.size(), 1u);
    EXPECT_TRUE(tab.tile_renders.contains({4, 9, 0, 0}));
    EXPECT_TRUE(tab.stale_tiles.keys.empty());
    // A first insertion answers false, the opposite of the flag std::set::insert returns.
    EXPECT_FALSE(RequestSet{}.insert({1, 2, 3, 4}));
}

TEST(WantedRenders, PrintPreviewsOfFailedPagesAreDropped) {
    DocumentTab tab(1, pages(3), {});
    tab.render_errors[1] = "broken";
    RenderRequest print = page_request(1, print_key_bit | 3);
    RenderRequest grid = page_request(0, grid_key_bit);
    // Two of the four survive. The print preview goes because page 1 has an error, and page 9 lies
    // past the end of three pages. The plain request for page 1 stays: an error does not stop the
    // page itself from being asked for again.
    tab.render_requests = {grid, print, page_request(1), page_request(9)};
    const auto wanted = wanted_renders(tab, pages(3), 3, 1);
    ASSERT_EQ(wanted.size(), 2u);
    EXPECT_EQ(wanted[0], page_request(1));  // the view's requests come before grid cells
    EXPECT_EQ(wanted[1], grid);
}

TEST(WantedRenders, ThumbnailsAndTextsWaitForTheVisiblePages) {
    DocumentTab tab(1, pages(6), {});
    FakeTextures textures;
    tab.thumbnail_renders[5] = {textures.make(10, 10), 1};
    tab.thumbnails_wanted = {{3, false}, {4, true}};
    tab.visible_pages = {0};
    tab.render_requests = {page_request(0), text_request(0)};
    // Page 0 is visible and has no image yet, so even its own text waits, and the unwanted
    // thumbnail of page 5 is not released yet.
    auto wanted = wanted_renders(tab, pages(6), 6, 2);
    EXPECT_EQ(pages_of(wanted), (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(*textures.released, 0);

    // Once the page failed, the rest may follow: urgent thumbnails first, texts last.
    tab.render_errors[0] = "failed";
    // Only the requests are queued again; thumbnails_wanted must have survived the first call.
    tab.render_requests = {page_request(0), text_request(0)};
    wanted = wanted_renders(tab, pages(6), 6, 2);
    ASSERT_EQ(pages_of(wanted), (std::vector<std::uint64_t>{0, 4, 3, 0}));
    EXPECT_TRUE(wanted[3].text);
    // Two wanted: a 12 MiB share allows more than the pixels per point ask for.
    EXPECT_FLOAT_EQ(wanted[1].scale, 0.4f * 2);
    // The key carries the bits of the scale, so another scale means another key. Doubling 0.4f is
    // exact and gives the same bits as 0.8f.
    EXPECT_EQ(wanted[1].key, thumbnail_key_bit | std::bit_cast<std::uint32_t>(0.8f));
    EXPECT_EQ(wanted[1].option, 1);
    EXPECT_EQ(*textures.released, 1);  // page 5 was no longer wanted

    tab.thumbnails_wanted.clear();
    tab.thumbnail_renders[2] = {textures.make(10, 10), 1};
    tab.render_requests.clear();
    wanted_renders(tab, pages(6), 6, 2);
    EXPECT_TRUE(tab.thumbnail_renders.empty());
}

TEST(WantedRenders, PageTextsAreTrimmedOnlyWithoutASearch) {
    const auto make_tab = [](std::size_t texts) {
        DocumentTab tab(1, pages(60), {});
        for (std::uint64_t p = 0; p < texts; ++p) {
            tab.page_texts[p] = std::make_shared<render::PageText>();
        }
        // The current page and the visible page lie 50 apart, so the texts that survive show that
        // distance is measured from current_page.
        tab.current_page = 0;
        tab.visible_pages = {50};
        tab.page_texts[50] = std::make_shared<render::PageText>();
        return tab;
    };
    DocumentTab few = make_tab(23);  // 24 with the visible page
    wanted_renders(few, pages(60), 60, 1);
    EXPECT_EQ(few.page_texts.size(), 24u);

    DocumentTab searching = make_tab(30);
    searching.find = FindState{};
    searching.find->searched = "word";
    wanted_renders(searching, pages(60), 60, 1);
    EXPECT_EQ(searching.page_texts.size(), 31u);

    DocumentTab trimmed = make_tab(30);
    trimmed.text_selection = TextSelection{};
    // Distance alone would drop page 29. The selected and the visible page are kept on top of the
    // 24 nearest, so 26 texts remain.
    trimmed.text_selection->page = 29;
    wanted_renders(trimmed, pages(60), 60, 1);
    std::set<std::uint64_t> kept;
    for (const auto& [page, text] : trimmed.page_texts)
        kept.insert(page);
    std::set<std::uint64_t> expected = {29, 50};
    for (std::uint64_t p = 0; p < 24; ++p)
        expected.insert(p);
    EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace folionix::ui::canvas

/*
 * These tests check what a tab keeps of its rendered pages and what it gives up when content
 * changes. Images, tiles and thumbnails are stored with the key they were rendered for, and
 * invalidating marks them as outdated instead of removing them where they are still useful on
 * screen. Texts, selections and sent requests are dropped, as they would describe the old content.
 * The last tests cover the limit on wanted thumbnails and the cache totals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/render_state.hpp"

namespace folionix::ui {
namespace {

using testing::pages;

canvas::TextureRef texture(std::uintptr_t id, std::uint32_t w, std::uint32_t h) {
    return std::make_shared<const canvas::Texture>(canvas::Texture{id, w, h});
}

// A page is Pending only while a whole-page request of it waits; its thumbnail, text or tiles
// being asked for leave it None.
TEST(RenderCache, APagesImageStateFollowsWhatTheTabHoldsAndAsked) {
    DocumentTab tab(1, pages(5), {});
    tab.page_renders[0] = {texture(11, 612, 792), 42};
    // An entry without a texture does not count as ready, so the recorded error decides the state.
    tab.page_renders[1] = {nullptr, 42};
    tab.render_errors[1] = "bad page";
    canvas::RenderRequest thumbnail{.page = 3, .key = canvas::thumbnail_key_bit | 1};
    canvas::RenderRequest text{.page = 3, .key = canvas::text_key_bit, .text = true};
    canvas::RenderRequest tile{.page = 3, .key = 5, .tile = canvas::TileRequest{0, 0, 256, 256}};
    tab.render_requests = {thumbnail, text, tile, {.page = 2, .key = 42}};
    // Sent requests are a separate list from those still to be sent, and a page in either one is
    // pending.
    tab.sent_requests = {{.page = 4, .key = 42}};

    EXPECT_EQ(debug_print(canvas::render_state(tab, 0)), "Ready { page: 0, width: 612, height: 792 }");
    EXPECT_EQ(debug_print(canvas::render_state(tab, 1)), "Failed(\"bad page\")");
    EXPECT_EQ(debug_print(canvas::render_state(tab, 2)), "Pending");
    EXPECT_EQ(debug_print(canvas::render_state(tab, 3)), "None");
    EXPECT_EQ(debug_print(canvas::render_state(tab, 4)), "Pending") << "sent, not yet back";
}

TEST(RenderCache, InvalidatingKeepsImagesOnScreenButDropsTextsAndHits) {
    DocumentTab tab(1, pages(5), {});
    tab.page_renders[2] = {texture(11, 10, 10), 42};
    tab.thumbnail_renders[3] = {texture(12, 4, 4), 7};
    tab.tile_renders[{2, 42, 0, 0}] = texture(13, 8, 8);
    tab.page_texts[2] = std::make_shared<render::PageText>();
    tab.render_errors[4] = "bad";
    tab.sent_requests.resize(3);
    tab.text_selection = TextSelection{};
    tab.find = FindState{};
    tab.find->hits = {{2, 0, 1}};
    tab.find->current = 0;

    tab.invalidate_renders();
    EXPECT_EQ(tab.page_texture(2), 11u);
    // The texture stays while its key is replaced, so the old image can be drawn but no longer
    // passes for one of the wanted scale.
    EXPECT_EQ(tab.page_renders[2].key, canvas::stale_render_key);
    EXPECT_TRUE(tab.stale_thumbnails.contains(3));
    EXPECT_TRUE(tab.tile_renders.empty());
    EXPECT_TRUE(tab.page_texts.empty());
    EXPECT_TRUE(tab.render_error_list().empty());
    EXPECT_TRUE(tab.sent_requests.empty());
    EXPECT_FALSE(tab.text_selection);
    EXPECT_TRUE(tab.find->hits.empty());
    // The current hit has to go together with the list it refers to.
    EXPECT_FALSE(tab.find->current);
}

// Page 4 changed while the view shows it at render key 5: its tiles of that key stay on screen
// as stale, its tiles of other keys go, and page 5 keeps its image, tiles and text.
TEST(RenderCache, InvalidatingOnePageKeepsItsTilesAtTheViewScale) {
    DocumentTab tab(1, pages(8), {});
    tab.current_render_key = 5;
    tab.page_renders[4] = {texture(5, 10, 10), 5};
    tab.page_renders[5] = {texture(6, 10, 10), 5};
    // Tile keys begin with the page and then the render key, so the first two tiles match the
    // view's key 5 and the third does not.
    tab.tile_renders[{4, 5, 0, 0}] = texture(1, 8, 8);
    tab.tile_renders[{4, 5, 1, 0}] = texture(2, 8, 8);
    tab.tile_renders[{4, 9, 0, 0}] = texture(3, 8, 8);
    tab.tile_renders[{5, 9, 0, 0}] = texture(4, 8, 8);
    // Already marked stale before the call, so the count of 2 further down also shows that this
    // mark leaves with its tile.
    tab.stale_tiles.insert({4, 9, 0, 0});
    tab.page_texts[4] = std::make_shared<render::PageText>();
    tab.page_texts[5] = std::make_shared<render::PageText>();
    tab.recent_markups.entries = {{.page = 4}, {.page = 5}};
    TextSelection on_page;
    on_page.page = 4;
    tab.text_selection = on_page;
    tab.sent_requests.resize(2);

    tab.invalidate_page(4);
    EXPECT_EQ(tab.page_renders[4].key, canvas::stale_render_key);
    EXPECT_EQ(tab.page_texture(4), 5u) << "drawn until its new image comes";
    EXPECT_EQ(tab.page_renders[5].key, 5u);
    EXPECT_EQ(tab.tile_renders.size(), 3u);
    EXPECT_FALSE(tab.tile_renders.contains({4, 9, 0, 0}));
    EXPECT_TRUE(tab.tile_renders.contains({5, 9, 0, 0}));
    EXPECT_EQ(tab.stale_tiles.keys.size(), 2u);
    EXPECT_TRUE(tab.stale_tiles.contains({4, 5, 1, 0}));
    EXPECT_FALSE(tab.page_texts.contains(4));
    EXPECT_TRUE(tab.page_texts.contains(5));
    // The markup is only flagged here, not removed; clear_page later drops entries with this flag.
    EXPECT_TRUE(tab.recent_markups.entries[0].settled);
    EXPECT_FALSE(tab.recent_markups.entries[1].settled);
    EXPECT_TRUE(tab.sent_requests.empty()) << "the next frame hands the renderer a full list";
    EXPECT_FALSE(tab.text_selection);
}

TEST(RenderCache, WantedThumbnailsAreBounded) {
    DocumentTab tab(1, pages(300), {});
    // The limit is page_count, not the length of the page list, so page 250 is refused and the
    // loop below adds just pages 0 to 199.
    tab.page_count = 200;
    tab.want_thumbnail(250, true);
    EXPECT_TRUE(tab.thumbnails_wanted.empty());

    for (std::uint64_t p = 0; p < 256; ++p)
        tab.want_thumbnail(p, true);
    tab.want_thumbnail(199, false);
    EXPECT_TRUE(tab.thumbnails_wanted.at(199));  // urgency only ever grows
    tab.thumbnails_wanted.erase(199);
    tab.want_thumbnail(199, true);
    ASSERT_EQ(tab.thumbnails_wanted.size(), 200u);

    DocumentTab full(1, pages(400), {});
    for (std::uint64_t p = 0; p < 256; ++p)
        full.want_thumbnail(p, true);
    // The 256 places are all taken by urgent pages, so even an urgent newcomer is turned away.
    full.want_thumbnail(300, true);
    EXPECT_FALSE(full.thumbnails_wanted.contains(300));
    // With one entry no longer urgent, a request that is not urgent still finds no room, while an
    // urgent one takes page 7's place and the size stays at 256.
    full.thumbnails_wanted[7] = false;
    full.want_thumbnail(301, false);
    EXPECT_FALSE(full.thumbnails_wanted.contains(301));
    full.want_thumbnail(300, true);
    EXPECT_TRUE(full.thumbnails_wanted.contains(300));
    EXPECT_FALSE(full.thumbnails_wanted.contains(7));
    EXPECT_EQ(full.thumbnails_wanted.size(), 256u);
}

TEST(RenderCache, StatsCountEntriesAndBytes) {
    DocumentTab tab(1, pages(4), {});
    EXPECT_EQ(tab.cache_stats(), CacheStats{});
    tab.page_renders[0] = {texture(1, 10, 10), 1};
    tab.page_renders[1] = {texture(2, 2, 5), 1};
    tab.tile_renders[{0, 1, 0, 0}] = texture(3, 4, 4);
    tab.thumbnails_wanted[2] = false;
    tab.sent_requests.resize(3);
    tab.render_errors = {{3, "c"}, {1, "a"}};
    const CacheStats stats = tab.cache_stats();
    // Textures count four bytes per pixel: 10 x 10 and 2 x 5 make 400 + 40 = 440 for the pages,
    // and the 4 x 4 tile makes 64.
    EXPECT_EQ(stats, (CacheStats{0, 0, 2, 440, 1, 64, 1, 3}));
    // Errors are listed by ascending page, whatever order they were stored in.
    const std::vector<std::pair<std::uint64_t, std::string>> errors = {{1, "a"}, {3, "c"}};
    EXPECT_EQ(tab.render_error_list(), errors);
}

}  // namespace
}  // namespace folionix::ui

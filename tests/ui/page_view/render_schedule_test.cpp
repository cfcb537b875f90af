/*
 * Checks how a tab and its renderer stay in step, on the screen and off it. The renderer double
 * keeps the lists of wanted pages it is handed in synced and offers finished images from results,
 * so what is left in both after a call shows whether work was cancelled, drained or left alone. On
 * the screen, the tab's render_requests are weighed against its sent_requests, and the return
 * value says how soon to draw again.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "page_fixtures.hpp"
#include "queued_renderer.hpp"
#include "ui/canvas/render_schedule.hpp"

namespace folionix::ui::canvas {
namespace {

using folionix::ui::testing::QueuedRenderer;

using testing::pages;

// The clock stands still, so no time limit can cut an intake short, and created tells how many
// results got as far as becoming a texture.
struct CountingSink : TextureSink {
    int created = 0;
    TextureRef create_texture(const std::string&, std::vector<std::uint32_t>, std::uint32_t w,
                              std::uint32_t h) override {
        ++created;
        return std::make_shared<const Texture>(Texture{1, w, h});
    }
    std::uint32_t max_texture_side() const override { return 8192; }
    double now_seconds() const override { return 0; }
    void request_repaint() override {}
};

RenderRequest whole_page(std::uint64_t page) {
    RenderRequest r;
    r.page = page;
    r.key = 5;
    return r;
}

TEST(RenderSchedule, OffscreenTabsGiveUpTexturesButKeepTexts) {
    DocumentTab tab(1, pages(3), {});
    tab.page_renders[0] = {std::make_shared<const Texture>(), 5};
    tab.page_texts[0] = std::make_shared<render::PageText>();
    tab.render_errors[1] = "x";
    // The object and the snapshot both wait for an image of page 0. Release throws finished images
    // away, so it has to end both waits itself.
    tab.dragged_object = DraggedObject{0, true, true, std::nullopt};
    const auto snapshot_texture = std::make_shared<const Texture>();
    tab.edit_snapshot = EditSnapshot{0, snapshot_texture, true};
    QueuedRenderer renderer;
    renderer.results.resize(3);
    release_offscreen_tab(tab, renderer);
    EXPECT_TRUE(tab.page_renders.empty());
    EXPECT_FALSE(tab.dragged_object);
    EXPECT_FALSE(tab.edit_snapshot);
    // Only the local pointer still holds the texture, so the tab really gave up its share.
    EXPECT_EQ(snapshot_texture.use_count(), 1);
    EXPECT_TRUE(renderer.synced.empty());  // nothing was sent, nothing to cancel
    EXPECT_TRUE(renderer.results.empty());
    EXPECT_EQ(tab.page_texts.size(), 1u);
    EXPECT_EQ(tab.render_errors.size(), 1u);

    tab.sent_requests = {whole_page(0)};
    renderer.inline_mode = true;
    renderer.results.resize(2);
    release_offscreen_tab(tab, renderer);
    ASSERT_EQ(renderer.synced.size(), 1u);
    EXPECT_TRUE(renderer.synced[0].empty());
    EXPECT_EQ(renderer.results.size(), 2u);  // an inline renderer is not drained
}

// Off the screen a tab is released once; a job that was still running then finishes later,
// and its result is drained on the next off-screen frame rather than waiting for the tab.
TEST(RenderSchedule, OffscreenTabsDrainResultsThatFinishLater) {
    DocumentTab tab(1, pages(3), {});
    tab.sent_requests = {whole_page(0)};
    QueuedRenderer renderer;
    // The caller keeps this flag between frames: the first call releases the tab and sets it, and
    // later calls only drain.
    bool released = false;
    keep_offscreen_tab(tab, renderer, released);
    EXPECT_TRUE(released);
    ASSERT_EQ(renderer.synced.size(), 1u);
    renderer.results.resize(2);
    keep_offscreen_tab(tab, renderer, released);
    EXPECT_TRUE(renderer.results.empty());
    EXPECT_EQ(renderer.synced.size(), 1u);  // cancelled once only
    renderer.inline_mode = true;
    renderer.results.resize(1);
    keep_offscreen_tab(tab, renderer, released);
    EXPECT_EQ(renderer.results.size(), 1u);  // an inline renderer would render them here
}

TEST(RenderSchedule, WantedListGoesOverOnlyWhenItChanged) {
    DocumentTab tab(1, pages(3), {});
    tab.visible_pages = {0};
    tab.render_requests = {whole_page(0)};
    QueuedRenderer renderer;
    CountingSink sink;
    EXPECT_EQ(schedule_visible_tab(tab, renderer, pages(3), 1, sink), RepaintWish::Soon);
    EXPECT_EQ(renderer.synced.size(), 1u);

    // Both lists are filled again for this frame. Before the third call they are not, so that call
    // finds nothing wanted and sends the empty list.
    tab.visible_pages = {0};
    tab.render_requests = {whole_page(0)};
    RenderResult done;
    done.request = whole_page(0);
    // One pixel for a 1 x 1 image, since a result with too few pixels for its size is dropped
    // before a texture is made.
    done.width = done.height = 1;
    done.pixels = {0};
    renderer.results.push_back(done);
    EXPECT_EQ(schedule_visible_tab(tab, renderer, pages(3), 1, sink), RepaintWish::Soon);
    EXPECT_EQ(renderer.synced.size(), 1u);  // same list: left alone
    EXPECT_EQ(sink.created, 1);             // but results are still taken

    EXPECT_EQ(schedule_visible_tab(tab, renderer, pages(3), 1, sink), RepaintWish::None);
    ASSERT_EQ(renderer.synced.size(), 2u);  // the empty list cancels
    EXPECT_TRUE(renderer.synced[1].empty());
}

TEST(RenderSchedule, DocumentChangeCostsOneFrame) {
    DocumentTab tab(1, pages(3), {});
    tab.document_changed = true;
    // Sent and wanted lists are equal, which on an ordinary frame means no sync. The empty list
    // sent below therefore comes from the document change alone.
    tab.sent_requests = {whole_page(1)};
    tab.render_requests = {whole_page(1)};
    QueuedRenderer renderer;
    RenderResult late;
    late.request = whole_page(1);
    renderer.results.push_back(late);
    CountingSink sink;
    EXPECT_EQ(schedule_visible_tab(tab, renderer, pages(3), 1, sink), RepaintWish::Now);
    EXPECT_FALSE(tab.document_changed);
    EXPECT_TRUE(tab.sent_requests.empty());
    EXPECT_EQ(renderer.results.size(), 1u);  // no results taken this frame
    ASSERT_EQ(renderer.synced.size(), 1u);
    EXPECT_TRUE(renderer.synced[0].empty());
}

}  // namespace
}  // namespace folionix::ui::canvas

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ui/combine/combine_state.hpp"
#include "ui/combine/thumbnails.hpp"

namespace folionix::ui::combine {
namespace {

// A renderer whose answer the test gives: it finishes when told to, with a picture of the
// given size or an error; its one worker runs until then.
struct FakeRenderer final : ThumbnailRenderer {
    std::uint64_t page = 0;
    std::uint64_t generation = 0;
    bool finished = false;
    std::uint32_t width = 16;
    std::uint32_t height = 16;
    std::optional<std::string> error;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);

    void send(std::uint64_t p, std::uint64_t g, float) override {
        page = p;
        generation = g;
        finished = false;
        done->store(false);
    }
    std::optional<ThumbnailResult> take() override {
        if (!finished) return std::nullopt;
        finished = false;
        ThumbnailResult result;
        result.generation = generation;
        result.width = width;
        result.height = height;
        result.error = error;
        result.pixels.assign(std::size_t{width} * height, 0xffffffffu);
        return result;
    }
    bool is_inline() const override { return false; }
    std::size_t running_workers() const override { return done->load() ? 0 : 1; }
    std::vector<render::WorkerHandle> detach() override { return {render::WorkerHandle{done}}; }

    void finish(std::uint32_t w = 16, std::uint32_t h = 16) {
        width = w;
        height = h;
        finished = true;
        done->store(true);
    }
};

struct FakeSink final : canvas::TextureSink {
    double now = 0;
    int textures = 0;
    canvas::TextureRef create_texture(const std::string&, std::vector<std::uint32_t>,
                                      std::uint32_t width, std::uint32_t height) override {
        ++textures;
        return std::make_shared<canvas::Texture>(canvas::Texture{1, width, height});
    }
    std::uint32_t max_texture_side() const override { return 4096; }
    double now_seconds() const override { return now; }
    void request_repaint() override {}
};

struct Scheduler {
    CombineState state;
    FakeSink sink;
    std::vector<FakeRenderer*> made;
    MakeThumbnailRenderer make = [this](const ThumbnailRequest&) {
        auto renderer = std::make_unique<FakeRenderer>();
        made.push_back(renderer.get());
        return renderer;
    };

    // An entry of `pages` pages; entries of one source share their bytes.
    CombineEntry& add(std::uint64_t source, std::uint64_t pages = 3) {
        CombineEntry entry;
        entry.id = state.take_id();
        entry.file_key = source;
        entry.name = "file" + std::to_string(source) + ".pdf";
        entry.page_count = pages;
        for (const CombineEntry& other : state.files)
            if (other.file_key == source) entry.bytes = other.bytes;
        if (!entry.bytes) entry.bytes = std::make_shared<const cos::ByteBuffer>(cos::Bytes{});
        state.files.push_back(std::move(entry));
        return state.files.back();
    }

    void request(const CombineEntry& entry, std::uint64_t page, ThumbnailKey key = {},
                 PixelSize size = {16, 16}, bool visible = true) {
        ThumbnailRequest r;
        r.bytes = entry.bytes;
        r.key = key == ThumbnailKey{} ? ThumbnailKey{entry.file_key, page} : key;
        r.source = {entry.bytes.get(), entry.revision, page};
        r.size = size;
        r.visible = visible;
        state.thumbnails.requests.push_back(std::move(r));
    }

    // Every job running now comes back with a picture of that size.
    void finish_jobs(std::uint32_t w = 16, std::uint32_t h = 16) {
        for (const ThumbnailJob& job : state.thumbnails.jobs)
            static_cast<FakeRenderer*>(job.renderer.get())->finish(w, h);
    }

    std::optional<double> run(bool showing = true) {
        return schedule_thumbnails(state, showing, make, sink);
    }
};

TEST(CombineThumbnails, ThreeThreadsAtATimeVisibleCardsFirst) {
    Scheduler s;
    for (std::uint64_t source = 1; source <= 10; ++source) s.add(source);
    // The last card lies outside the view: it waits behind the visible ones.
    for (std::size_t i = 0; i < 10; ++i)
        s.request(s.state.files[i], 0, {}, {16, 16}, i != 0);
    EXPECT_EQ(s.run(), 0.016);  // jobs run, the other requests wait for a thread
    ASSERT_EQ(s.made.size(), 3u);
    EXPECT_EQ(s.state.thumbnails.jobs[0].key.source, 2u);

    s.finish_jobs();
    for (std::size_t i = 0; i < 10; ++i) s.request(s.state.files[i], 0);
    EXPECT_EQ(s.run(), 0);  // pictures came in
    EXPECT_EQ(s.state.thumbnails.cache.size(), 3u);
    EXPECT_EQ(s.made.size(), 6u);  // the finished workers freed their threads
    // Idle renderers of other files are not reused: one is let go for the requests still
    // waiting, the others after 2 seconds.
    EXPECT_EQ(s.state.thumbnails.idle.size(), 2u);
    s.sink.now = 2;
    s.run();
    EXPECT_TRUE(s.state.thumbnails.idle.empty());
}

TEST(CombineThumbnails, SplitEntriesShareOnePictureAndRenderersAreReused) {
    Scheduler s;
    const CombineEntry first = s.add(7);
    const CombineEntry second = s.add(7);
    s.request(first, 0);
    s.request(second, 0);
    s.run();
    ASSERT_EQ(s.made.size(), 1u);
    s.finish_jobs();
    s.state.expanded.insert(first.id);
    s.request(first, 1);  // the next page of the same file takes the idle renderer
    s.run();
    EXPECT_EQ(s.made.size(), 1u);
    EXPECT_EQ(s.made[0]->page, 1u);
    const ThumbnailSource made_from{first.bytes.get(), 0, 0};
    EXPECT_EQ(cached_thumbnail(s.state.thumbnails, {7, 0}, made_from, {16, 16}).state,
              LookupState::Ready);
    EXPECT_EQ(cached_thumbnail(s.state.thumbnails, {7, 0}, made_from, {32, 32}).state,
              LookupState::Missing);  // another size: made again, the old picture meanwhile
}

TEST(CombineThumbnails, OversizedAndFailedPictures) {
    Scheduler s;
    const CombineEntry& entry = s.add(1);
    s.state.preview = PreviewState{entry.id, 0, std::nullopt, std::nullopt};
    s.request(entry, 0);
    s.request(entry, 0, kPreviewKey);
    s.run();
    ASSERT_EQ(s.made.size(), 2u);
    EXPECT_EQ(s.state.thumbnails.jobs.front().key, kPreviewKey);  // the preview goes first
    s.finish_jobs(2000, 1000);
    s.run();
    const Thumbnails& t = s.state.thumbnails;
    EXPECT_TRUE(t.cache.at(kPreviewKey).texture);
    EXPECT_EQ(t.cache.at({1, 0}).error, "the thumbnail came back 2000\u00d71000 pixels");

    // A failure is kept, answers at any size and is not asked for again.
    Scheduler f;
    const CombineEntry& bad = f.add(1);
    f.request(bad, 0);
    f.run();
    f.made[0]->error = "syntax error";
    f.made[0]->finish();
    f.run();
    const ThumbnailLookup failed =
        cached_thumbnail(f.state.thumbnails, {1, 0}, {bad.bytes.get(), 0, 0}, {64, 64});
    EXPECT_EQ(failed.state, LookupState::Failed);
    EXPECT_EQ(failed.error, "syntax error");
    EXPECT_TRUE(f.state.thumbnails.idle.empty());  // a renderer that failed is not kept
}

TEST(CombineThumbnails, PicturesNoLongerWantedLeave) {
    Scheduler s;
    CombineEntry& entry = s.add(1);
    s.state.expanded.insert(entry.id);
    for (std::uint64_t page = 0; page < 3; ++page) s.request(entry, page);
    s.run();
    s.finish_jobs();
    s.state.preview = PreviewState{entry.id, 1, std::nullopt, std::nullopt};
    s.request(entry, 1, kPreviewKey);
    s.run();
    EXPECT_EQ(s.made.size(), 3u);  // an idle renderer of the file draws the preview
    s.finish_jobs();
    s.run();
    EXPECT_EQ(s.state.thumbnails.cache.size(), 4u);

    // Switching to a document drops the preview and its picture; the thumbnails stay.
    s.run(false);
    EXPECT_FALSE(s.state.preview);
    EXPECT_EQ(s.state.thumbnails.cache.size(), 3u);
    // Collapsing keeps only the first page; a new revision of the file drops that too.
    s.state.expanded.clear();
    s.run();
    ASSERT_EQ(s.state.thumbnails.cache.size(), 1u);
    EXPECT_TRUE(s.state.thumbnails.cache.contains({1, 0}));
    ++s.state.files[0].revision;
    s.run();
    EXPECT_TRUE(s.state.thumbnails.cache.empty());
}

TEST(CombineThumbnails, CacheKeepsWithinItsBudgetDroppingTheOldestUnused) {
    Scheduler s;
    // Three pictures of 2048 × 2048 pixels (16 MiB each) of three files, made one frame apart.
    for (std::uint64_t source = 1; source <= 3; ++source) {
        const CombineEntry& entry = s.add(source);
        s.request(entry, 0, {}, {2048, 2048});
        s.run();
        s.finish_jobs(1536, 1536);
        s.run();
    }
    // 3 × 9 MiB is within 32 MiB; a fourth goes over and the oldest unused one leaves.
    EXPECT_EQ(s.state.thumbnails.cache.size(), 3u);
    const CombineEntry& fourth = s.add(4);
    s.request(fourth, 0);
    s.run();
    s.finish_jobs(1536, 1536);
    const CombineEntry& first = s.state.files[0];
    cached_thumbnail(s.state.thumbnails, {1, 0}, {first.bytes.get(), 0, 0}, {2048, 2048});  // in use
    s.run();
    EXPECT_TRUE(s.state.thumbnails.cache.contains({1, 0}));
    EXPECT_FALSE(s.state.thumbnails.cache.contains({2, 0}));
    EXPECT_EQ(s.state.thumbnails.cache.size(), 3u);
}

}  // namespace
}  // namespace folionix::ui::combine

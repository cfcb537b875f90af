#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/render_intake.hpp"

namespace folionix::ui::canvas {
namespace {

using testing::pages;

struct ScriptedRenderer : RenderResultSource {
    std::deque<RenderResult> results;
    bool inline_mode = false;
    std::optional<RenderResult> next_result() override {
        if (results.empty())
            return std::nullopt;
        RenderResult r = std::move(results.front());
        results.pop_front();
        return r;
    }
    bool is_inline() const override { return inline_mode; }
};

struct FakeSink : TextureSink {
    std::vector<std::string> names;
    int repaints = 0;
    double tick = 0;  // seconds each clock reading advances
    std::uint32_t max_side = 16384;
    TextureRef create_texture(const std::string& name, std::vector<std::uint32_t> /*pixels*/,
                              std::uint32_t width, std::uint32_t height) override {
        names.push_back(name);
        return std::make_shared<const Texture>(Texture{names.size(), width, height});
    }
    std::uint32_t max_texture_side() const override { return max_side; }
    double now_seconds() const override { return clock_ += tick; }
    void request_repaint() override { ++repaints; }

  private:
    mutable double clock_ = 0;
};

RenderRequest image_request(std::uint64_t page, std::uint64_t key = 3) {
    RenderRequest r;
    r.page = page;
    r.key = key;
    return r;
}

RenderResult image(std::uint64_t page, std::uint32_t w, std::uint32_t h, std::uint64_t key = 3) {
    RenderResult r;
    r.request = image_request(page, key);
    r.width = w;
    r.height = h;
    r.pixels.assign(std::size_t{w} * h, 0xFFFFFFFF);
    return r;
}

TextureRef declared(std::uint32_t w, std::uint32_t h) {
    return std::make_shared<const Texture>(Texture{99, w, h});
}

DocumentTab intake_tab(std::uint64_t count = 10) {
    DocumentTab tab(7, pages(count), {});
    for (std::uint64_t p = 0; p < count; ++p)
        tab.sent_requests.push_back(image_request(p));
    return tab;
}

TEST(RenderIntake, StoresImagesAndDropsWhatIsNoLongerWanted) {
    DocumentTab tab = intake_tab();
    tab.render_waits[2] = 1.5;
    ScriptedRenderer renderer;
    renderer.results.push_back(image(2, 4, 3));
    renderer.results.push_back(image(3, 4, 3, 8));  // the view now wants key 3
    FakeSink sink;
    take_render_results(tab, renderer, sink);
    // Named with the document id in its debug form, as the toolkit's texture list shows it.
    EXPECT_EQ(sink.names, (std::vector<std::string>{"page-DocId(7)-2"}));
    EXPECT_EQ(sink.repaints, 1);
    EXPECT_EQ(tab.page_renders.at(2).key, 3u);
    EXPECT_FALSE(tab.page_renders.contains(3));
    EXPECT_FALSE(tab.render_waits.contains(2));
}

// A fresh page image is what a dropped object's preview and an edited area's snapshot wait for:
// only an image of their own page ends the wait, and only when they are waiting.
TEST(RenderIntake, APageImageEndsWhatWaitsForThatPage) {
    struct Case {
        const char* name;
        DraggedObject dragged;
        EditSnapshot snapshot;
        std::uint64_t key;  // of the arriving image of page 2
        bool dragged_waits_after;
        bool snapshot_after;
        std::uint64_t drawn_state = 0;  // of the renderer handing the image on
    };
    const Case cases[] = {
        {"both on the page", {2, true, true, {}}, {2, nullptr, true}, 3, false, false},
        {"on another page", {3, true, true, {}}, {3, nullptr, true}, 3, true, true},
        {"a drag without preview, a snapshot not yet waiting", {2, false, true, {}}, {2, nullptr, false},
         3, true, true},
        {"a thumbnail is no page image", {2, true, true, {}}, {2, nullptr, true},
         3 | thumbnail_key_bit, true, true},
        // The move or the edit went in as state 6: the renderer of state 5 still draws the old
        // look, which neither the preview nor the snapshot may give way to.
        {"drawn before the edit went in", {2, true, true, 6}, {2, nullptr, true, 6}, 3, true, true, 5},
        {"drawn with the edit", {2, true, true, 6}, {2, nullptr, true, 6}, 3, false, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTab tab = intake_tab();
        tab.sent_requests.push_back(image_request(2, 3 | thumbnail_key_bit));
        tab.dragged_object = c.dragged;
        tab.renderer_revision = c.drawn_state;
        tab.edit_snapshot = c.snapshot;
        tab.edit_snapshot->texture = std::make_shared<const Texture>(Texture{42, 4, 3});
        const std::weak_ptr<const Texture> snapshot_texture = tab.edit_snapshot->texture;
        ScriptedRenderer renderer;
        renderer.results.push_back(image(2, 4, 3, c.key));
        FakeSink sink;
        take_render_results(tab, renderer, sink);
        ASSERT_TRUE(tab.dragged_object.has_value());  // the canvas ends it, once no drag runs
        EXPECT_EQ(tab.dragged_object->awaits_image, c.dragged_waits_after);
        EXPECT_EQ(tab.edit_snapshot.has_value(), c.snapshot_after);
        EXPECT_EQ(snapshot_texture.expired(), !c.snapshot_after);  // an ended one gave it up
    }
}

// The edited area's preview lets go of its page image only for its own page and once its edit
// is in; the toolkit texture lives on while the editor's background still holds it.
TEST(RenderIntake, AnEditPreviewIsDroppedForItsOwnPageOnly) {
    struct Case {
        const char* name;
        EditSnapshot preview;
        std::uint64_t page;
        bool kept;
    };
    const Case cases[] = {
        {"its page, its edit in", {2, nullptr, true}, 2, false},
        {"another page", {2, nullptr, true}, 3, true},
        {"its edit not in yet", {2, nullptr, false}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<EditSnapshot> preview = c.preview;
        preview->texture = std::make_shared<const Texture>(Texture{42, 4, 3});
        const std::weak_ptr<const Texture> held = preview->texture;
        DocumentTab::drop_edit_preview_for_page(preview, c.page, 0);
        EXPECT_EQ(preview.has_value(), c.kept);
        EXPECT_EQ(held.expired(), !c.kept);
    }
    std::optional<EditSnapshot> shared = EditSnapshot{2, nullptr, true};
    const TextureRef background = std::make_shared<const Texture>(Texture{7, 4, 3});
    shared->texture = background;
    DocumentTab::drop_edit_preview_for_page(shared, 2, 0);
    EXPECT_FALSE(shared);
    EXPECT_EQ(background.use_count(), 1) << "the background's hold is the one left";
    std::optional<EditSnapshot> none;
    DocumentTab::drop_edit_preview_for_page(none, 2, 0);
    EXPECT_FALSE(none);
}

TEST(RenderIntake, DropsImagesNoTextureCanHold) {
    DocumentTab tab = intake_tab();
    ScriptedRenderer renderer;
    renderer.results.push_back(image(0, 0, 0));
    renderer.results.push_back(image(1, 40, 2));  // wider than the largest texture
    RenderResult short_of_pixels = image(2, 4, 4);
    short_of_pixels.pixels.pop_back();
    renderer.results.push_back(short_of_pixels);
    RenderResult slow = image(3, 0, 0);
    slow.render_ms = 700;
    slow.width = 2;
    slow.height = 2;
    slow.pixels.assign(3, 0);
    renderer.results.push_back(slow);
    FakeSink sink;
    sink.max_side = 32;
    take_render_results(tab, renderer, sink);
    EXPECT_TRUE(tab.page_renders.empty());
    EXPECT_EQ(tab.slow_pages, (std::set<std::uint64_t>{3}));  // slow, though then dropped
}

TEST(RenderIntake, FailuresAreRememberedPerPage) {
    DocumentTab tab = intake_tab();
    tab.page_renders[4] = {declared(2, 2), 3};
    RenderResult failed = image(4, 0, 0);
    failed.error = "no luck";
    RenderRequest text;
    text.page = 5;
    text.key = text_key_bit;
    text.text = true;
    tab.sent_requests.push_back(text);
    RenderResult no_text;
    no_text.request = text;
    ScriptedRenderer renderer;
    renderer.results = {failed, no_text};
    FakeSink sink;
    take_render_results(tab, renderer, sink);
    EXPECT_EQ(tab.render_errors.at(4), "no luck");
    EXPECT_TRUE(tab.page_renders.contains(4));  // the older image stays drawn
    EXPECT_TRUE(tab.text_errors.contains(5));
}

TEST(RenderIntake, TakesABoundedAmountPerFrame) {
    struct Case {
        const char* name;
        bool inline_mode;
        std::uint32_t side;  // of each result
        double tick;         // clock seconds per reading
        bool wanted;         // results the view still wants
        std::size_t left;    // of 12 results, left for the next frame
    };
    const std::vector<Case> cases = {
        {"eight results", false, 2, 0, true, 4},   {"dropped ones count", false, 2, 0, false, 4},
        {"inline renderer", true, 2, 0, true, 11}, {"16 MiB", false, 2048, 0, true, 11},
        {"4 ms", false, 2, 0.003, true, 10},
    };
    for (const Case& c : cases) {
        DocumentTab tab = intake_tab(12);
        if (!c.wanted)
            tab.sent_requests.clear();
        tab.visible_pages = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        ScriptedRenderer renderer;
        renderer.inline_mode = c.inline_mode;
        for (std::uint64_t p = 0; p < 12; ++p) {
            const std::uint32_t side = p < 2 ? c.side : 2;  // only the first two are large
            renderer.results.push_back(image(p, side, side));
        }
        FakeSink sink;
        sink.tick = c.tick;
        take_render_results(tab, renderer, sink);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(renderer.results.size(), c.left);
    }
}

TEST(RenderIntake, FarPagesMakeRoomAndVisibleOnesNeverDo) {
    // Four declared images of 32 MiB fill the 128 MiB budget.
    const auto full_tab = [] {
        DocumentTab tab = intake_tab(10);
        tab.current_page = 5;
        for (const std::uint64_t p : {1, 4, 6, 8})
            tab.page_renders[p] = {declared(4096, 2048), 3};
        return tab;
    };
    DocumentTab evicting = full_tab();
    ScriptedRenderer renderer;
    renderer.results.push_back(image(5, 8, 8));
    FakeSink sink;
    take_render_results(evicting, renderer, sink);
    EXPECT_TRUE(evicting.page_renders.contains(5));
    EXPECT_FALSE(evicting.page_renders.contains(1));  // farthest from page 5
    EXPECT_EQ(evicting.page_renders.size(), 4u);

    DocumentTab all_visible = full_tab();
    all_visible.visible_pages = {1, 4, 6, 8};
    all_visible.page_renders[2] = {declared(1, 1), 3};  // an older image of the new page
    renderer.results.push_back(image(2, 8, 8));
    take_render_results(all_visible, renderer, sink);
    EXPECT_EQ(all_visible.page_renders.size(), 5u);
    EXPECT_EQ(all_visible.page_renders.at(2).texture->width, 1u);  // kept, not lost

    all_visible.visible_pages.insert(2);
    renderer.results.push_back(image(2, 8, 8));
    take_render_results(all_visible, renderer, sink);
    EXPECT_EQ(all_visible.page_renders.at(2).texture->width, 8u);  // visible: taken anyway
    EXPECT_EQ(all_visible.page_renders.size(), 5u);
}

TEST(RenderIntake, TextsFeedTheFindHits) {
    DocumentTab tab = intake_tab(10);
    tab.current_page = 4;
    tab.find = FindState{};
    tab.find->searched = "ab";
    const auto text_result = [&](std::uint64_t page, std::string_view letters) {
        auto text = std::make_shared<render::PageText>();
        for (const char c : letters) {
            render::PageChar ch;
            ch.text = std::string(1, c);
            ch.rect = {0, 300, 5, 310};
            text->chars.push_back(ch);
        }
        RenderResult r;
        r.request.page = page;
        r.request.key = text_key_bit;
        r.request.text = true;
        r.page_text = text;
        tab.sent_requests.push_back(r.request);
        return r;
    };
    ScriptedRenderer renderer;
    renderer.results.push_back(text_result(2, "ab"));
    FakeSink sink;
    take_render_results(tab, renderer, sink);
    ASSERT_EQ(tab.find->hits.size(), 1u);
    EXPECT_EQ(tab.find->current, 0u);
    EXPECT_EQ(tab.current_page, 2u);  // the first hit is shown
    EXPECT_TRUE(tab.page_texts.contains(2));

    tab.pending_scroll.reset();
    renderer.results.push_back(text_result(1, "xab"));
    take_render_results(tab, renderer, sink);
    ASSERT_EQ(tab.find->hits.size(), 2u);
    EXPECT_EQ(tab.find->hits[0], (FindHit{1, 1, 3}));
    EXPECT_EQ(tab.find->current, 1u);  // the same hit stays current
    EXPECT_FALSE(tab.pending_scroll);  // and the view stays where it is
}

TEST(RenderIntake, GreyscaleKeepsAlpha) {
    std::vector<std::uint32_t> pixels = {0xFFFFFFFF, 0xFF0000FF, 0x80808080, 0x00000000};
    greyscale_image(pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFF4C4C4Cu);  // red: 0.299 x 255 = 76
    EXPECT_EQ(pixels[2], 0x80808080u);
    EXPECT_EQ(pixels[3], 0u);
}

}  // namespace
}  // namespace folionix::ui::canvas

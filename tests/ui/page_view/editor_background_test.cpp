// The page under the in-place text editors: made once per edited thing and revision, requested
// once per capped scale, and dropped on failure.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ui/canvas/editor_background.hpp"
#include "queued_renderer.hpp"
#include "ui/canvas/render_schedule.hpp"

namespace folionix::ui::canvas {
namespace {

using folionix::ui::testing::QueuedRenderer;

struct BackgroundFixture {
    std::shared_ptr<QueuedRenderer> renderer = std::make_shared<QueuedRenderer>();
    std::vector<EditorBackgroundKey> started;
    std::vector<std::string> textures;
    bool start_fails = false;
    EditorBackgroundServices services;
    EditorBackground background;
    EditorBackgroundFrame frame;

    BackgroundFixture() {
        services.start = [this](const EditorBackgroundKey& key) -> std::shared_ptr<TabRenderer> {
            started.push_back(key);
            if (start_fails) return nullptr;
            renderer = std::make_shared<QueuedRenderer>();
            return renderer;
        };
        services.make_texture = [this](const std::string& name, std::vector<std::uint32_t>,
                                       std::uint32_t w, std::uint32_t h) {
            textures.push_back(name);
            return TextureRef(new Texture{textures.size(), w, h});
        };
        frame.key = EditorBackgroundKey{5, 2, EditedThing::Paragraph, 3};
        frame.display_scale = 1;
        frame.page_width = 612;
        frame.page_height = 792;
        frame.max_texture_side = 8192;
    }
    bool step() { return step_editor_background(background, frame, services); }
};

RenderResult background_image(std::uint64_t key) {
    RenderResult r;
    r.request.key = key;
    r.width = r.height = 2;
    r.pixels.assign(4, 0xffffffff);
    return r;
}

TEST(EditorBackground, ScaleIsCappedByTheLargerSideAndTheTextureLimit) {
    struct Case {
        float display_scale;
        std::uint32_t max_texture_side;
        std::uint64_t key;
    };
    // A 1000 x 1400 page: 4096 pixels on its long side is 2.925 pixels a point.
    for (const Case c : {Case{1.5f, 8192, 1500}, Case{4, 8192, 2925}, Case{4, 2048, 1462}}) {
        BackgroundFixture f;
        f.frame.display_scale = c.display_scale;
        f.frame.max_texture_side = c.max_texture_side;
        f.frame.page_width = 1000;
        f.frame.page_height = 1400;
        EXPECT_TRUE(f.step());
        ASSERT_EQ(f.renderer->synced.size(), 1u);
        ASSERT_EQ(f.renderer->synced[0].size(), 1u);
        EXPECT_EQ(f.renderer->synced[0][0].key, c.key) << c.display_scale << " " << c.max_texture_side;
        EXPECT_EQ(f.renderer->synced[0][0].page, 2u);
    }
}

TEST(EditorBackground, OneRequestPerScaleAndOnlyTheWantedResultIsShown) {
    BackgroundFixture f;
    EXPECT_TRUE(f.step());
    EXPECT_TRUE(f.step());
    EXPECT_EQ(f.started.size(), 1u);
    EXPECT_EQ(f.renderer->synced.size(), 1u) << "the same scale is asked for once";
    f.renderer->results.push_back(background_image(700));  // an older zoom's answer
    EXPECT_TRUE(f.step());
    EXPECT_TRUE(f.textures.empty());
    f.renderer->results.push_back(background_image(1000));
    EXPECT_FALSE(f.step());
    EXPECT_EQ(f.textures, std::vector<std::string>{text_editor_background_id});
    EXPECT_EQ(f.background.shown, 1000u);
    // Zooming asks again and waits while the old picture stays shown.
    f.frame.display_scale = 2;
    EXPECT_TRUE(f.step());
    EXPECT_EQ(f.renderer->synced.back()[0].key, 2000u);
    EXPECT_TRUE(f.background.texture);
}

TEST(EditorBackground, ANewRevisionRebuildsAndFailuresAreNotRetried) {
    BackgroundFixture f;
    f.step();
    f.renderer->results.push_back(background_image(1000));
    f.step();
    ASSERT_TRUE(f.background.texture);
    // Undo while the editor is open: another revision, another rendering.
    f.frame.key->revision = 6;
    EXPECT_TRUE(f.step());
    EXPECT_EQ(f.started.size(), 2u);
    EXPECT_FALSE(f.background.texture);
    // A failed rendering drops the renderer; the editor draws over the page as it stands.
    f.renderer->results.push_back([] {
        RenderResult r;
        r.request.key = 1000;
        r.error = "broken";
        return r;
    }());
    EXPECT_FALSE(f.step());
    EXPECT_FALSE(f.background.renderer);
    EXPECT_FALSE(f.step());
    EXPECT_EQ(f.started.size(), 2u);
    // A preview that can't be made is tried once per key, not every frame.
    f.start_fails = true;
    f.frame.key->item = 4;
    EXPECT_FALSE(f.step());
    EXPECT_FALSE(f.step());
    EXPECT_EQ(f.started.size(), 3u);
    // Editing ends: the record empties.
    f.frame.key.reset();
    EXPECT_FALSE(f.step());
    EXPECT_FALSE(f.background.key);
}

}  // namespace
}  // namespace folionix::ui::canvas

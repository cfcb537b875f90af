#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "../../render/fake_engine.hpp"
#include "support/document_frames.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui {
namespace {

using namespace std::chrono_literals;

// The tab's renderers, made of a page interpreter the test scripts; the last one made is kept
// to hand it jobs directly.
struct ScriptedRenderers {
    std::shared_ptr<render::testing::FakeEngine> engine =
        std::make_shared<render::testing::FakeEngine>();
    render::Renderer* last = nullptr;

    canvas::RendererFactory factory() {
        return [this](const engine::OpenDocument&, const cos::SharedBuffer& bytes) {
            auto made = std::make_unique<render::Renderer>(engine, bytes, 1,
                                                           render::RenderSettings{}, false);
            last = made.get();
            return made;
        };
    }
};

class RendererReplacement : public testing::DocumentFrames {};

// An edit drops the old renderer: the new state is parsed and drawn at once, while a worker of
// the old one is still inside a long page that does not listen for cancellation.
TEST_F(RendererReplacement, TheEditedStateDrawsWhileTheOldRenderersPageRuns) {
    FOLIONIX_REQUIRE_CORPUS();
    open("structure/minimal.pdf");
    std::atomic<bool> old_page_running{false};
    auto slow = std::make_shared<render::testing::FakeEngine>();
    slow->runner = [&](const render::PageJob& job, const render::InterpreterSettings&) {
        old_page_running = true;
        std::this_thread::sleep_for(1500ms);
        return render::testing::image_of(job);
    };
    ScriptedRenderers renderers;
    renderers.engine = slow;

    ASSERT_TRUE(
        editing::apply_edit(app, engine::EditOp{engine::EditOp::SetMetadata{"Title", "One"}}));
    ASSERT_TRUE(canvas::refresh_renderer(view(), doc(), renderers.factory()));
    renderers.last->sync_requests({render::page_image_job(0, 1)});
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!old_page_running && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(old_page_running);

    renderers.engine = std::make_shared<render::testing::FakeEngine>();
    ASSERT_TRUE(
        editing::apply_edit(app, engine::EditOp{engine::EditOp::SetMetadata{"Title", "Two"}}));
    ASSERT_TRUE(canvas::refresh_renderer(view(), doc(), renderers.factory()));
    renderers.last->sync_requests({render::page_image_job(0, 1)});
    const auto drawn = renderers.last->wait_result(500ms);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_FALSE(drawn->error);
}

}  // namespace
}  // namespace folionix::ui

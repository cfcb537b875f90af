#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "frame_support.hpp"
#include "jobs/worker.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/frame/job_progress_overlay.hpp"

namespace folionix::ui {
namespace {

using widgets::JobProgressOverlay;

TEST(JobProgressOverlay, TheBarShowsTheShareClampedAndNothingForANonNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float given;
        float shown;
    };
    for (const Case c : std::vector<Case>{{1.7f, 1}, {nan, 0}, {inf, 0}, {-inf, 0}, {-0.5f, 0},
                                          {0.4f, 0.4f}, {1, 1}}) {
        EXPECT_FLOAT_EQ(widgets::overlay_fraction(c.given), c.shown) << c.given;
    }
}

TEST(JobProgressOverlay, TheBarMovesOverAFifthOfASecondOrJumpsWithoutAnimations) {
    JobProgressOverlay overlay;
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 0.5f, 10, true), 0);
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 0.5f, 10.1, true), 0.25f);
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 0.5f, 10.2, true), 0.5f);
    // A new share half-way starts from where the bar stands.
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 1, 11, true), 0.5f);
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 1, 11.1, true), 0.75f);
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 0.2f, 11.1, false), 0.2f);
    EXPECT_FLOAT_EQ(widgets::overlay_bar_value(overlay, 0.2f, 11.15, true), 0.2f);
}

// The whole window drawn headless, the jobs played by the test.
class OverlayFrames : public ::testing::Test {
protected:
    OverlayFrames() { folionix::testing::create_headless_toolkit(ImVec2(1200, 800)); }
    ~OverlayFrames() override { ImGui::DestroyContext(); }

    void frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        tree_ = folionix::testing::app_frame(
            app_, time_, {.actions = std::move(actions), .step = 0.05, .commands = &commands_});
    }

    // The card's widgets as this frame drew them; empty when it drew no card.
    std::vector<const WidgetNode*> card() const {
        std::vector<const WidgetNode*> found;
        const ImGuiWindow* window = ImGui::FindWindowByName("##job_progress_overlay");
        if (window == nullptr) return found;
        const auto at = tree_.nodes.find(window->ID);
        if (at == tree_.nodes.end()) return found;
        for (const std::uint64_t child : at->second.children)
            if (const auto n = tree_.nodes.find(child); n != tree_.nodes.end())
                found.push_back(&n->second);
        return found;
    }
    const WidgetNode* in_card(std::string_view role) const {
        for (const WidgetNode* n : card())
            if (n->role == role) return n;
        return nullptr;
    }

    App app_;
    WidgetTree tree_;
    WindowCommands commands_;
    double time_ = 0;
};

TEST_F(OverlayFrames, TheOptimiserFillsTheCardWhoseCancelStopsItAndItsEndTakesItAway) {
    testing::add_modified_document(app_);
    frame();
    frame();
    EXPECT_TRUE(card().empty());
    // Started as the Reduce File Size command starts it; then the test plays its worker.
    tool_jobs::reduce_file_size(app_);
    ASSERT_TRUE(app_.tool_records.optimize_job) << app_.status_text.value_or("");
    auto [sender, receiver] = jobs::make_channel<std::expected<OptimizedCopy, engine::Error>>();
    auto shared = std::make_shared<panels::OptimizeShared>();
    shared->latest = {2, 1, 4};
    app_.tool_records.optimize_job = OptimizeJob{
        std::make_shared<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>>(
            std::move(receiver)),
        shared, app_.tabs[0].document_id};
    frame();
    const WidgetNode* text = in_card("Label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label, "Optimizing… image 2 of 4");
    const WidgetNode* bar = in_card("ProgressIndicator");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value, "23.75");
    ASSERT_TRUE(commands_.repaint_after);
    EXPECT_LE(*commands_.repaint_after, 0.033);

    const WidgetNode* cancel = in_card("Button");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->label, "Cancel");
    frame({{WidgetAction::Click, cancel->id}});
    EXPECT_TRUE(shared->cancel_requested);

    // The job ends on its own: its end, not the click, takes the card away.
    frame();
    EXPECT_FALSE(card().empty());
    sender.send(std::unexpected(engine::Error::cancelled()));
    frame();
    EXPECT_TRUE(card().empty());
    EXPECT_FALSE(app_.progress_overlay.label);
}

TEST_F(OverlayFrames, APrintJobFillsTheCardWithoutCancel) {
    // The first frame installs the fonts; the window is drawn from the next one on.
    frame();
    auto [worker, events] = jobs::make_channel<print_ui::PrintJobEvent>();
    app_.printing.print_jobs.push_back({std::nullopt, std::move(events), "Office"});
    worker.send(print_ui::PrintJobEvent::progress(1, 4));
    frame();
    const WidgetNode* text = in_card("Label");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->label, "Sending sheet 2 of 4 to Office…");
    ASSERT_NE(in_card("ProgressIndicator"), nullptr);
    EXPECT_EQ(in_card("ProgressIndicator")->value, "25");
    EXPECT_EQ(in_card("Button"), nullptr) << "a print job runs until the spooler has it";
    worker.send(print_ui::PrintJobEvent::done(""));
    frame();
    EXPECT_TRUE(card().empty());
}

}  // namespace
}  // namespace folionix::ui

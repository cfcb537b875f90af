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
#include "probed_state.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/dialogs/export_state.hpp"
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

// A running job shows its progress in one place only: the card over the window for the optimiser
// and a print job, the toast at the bottom for the others. Its one bar is at the share the
// automation's state reports for it.
enum class Running { Optimiser, PrintJob, Export };

struct OneBarCase {
    Running job;
    const char* window;  // where its bar is drawn
    float fraction;      // the share its worker reported
};

class OneBarFrames : public OverlayFrames, public ::testing::WithParamInterface<OneBarCase> {
protected:
    // The windows this frame drew a progress bar in, with the bar's value.
    std::vector<std::pair<std::string, std::string>> bars() const {
        std::vector<std::pair<std::string, std::string>> found;
        for (const char* name : {"##job_progress_overlay", "##progress_toast"}) {
            const ImGuiWindow* window = ImGui::FindWindowByName(name);
            if (window == nullptr) continue;
            const auto at = tree_.nodes.find(window->ID);
            if (at == tree_.nodes.end()) continue;
            for (const std::uint64_t child : at->second.children)
                if (const auto n = tree_.nodes.find(child);
                    n != tree_.nodes.end() && n->second.role == "ProgressIndicator")
                    found.emplace_back(name, n->second.value.value_or(""));
        }
        return found;
    }
};

TEST_P(OneBarFrames, ARunningJobShowsOneBarAtTheShareTheStateReports) {
    const OneBarCase c = GetParam();
    frame();
    auto [sender, receiver] = jobs::make_channel<std::expected<OptimizedCopy, engine::Error>>();
    auto [worker, events] = jobs::make_channel<print_ui::PrintJobEvent>();
    auto exporting = std::make_shared<exports::Progress>();
    if (c.job == Running::Optimiser) {
        // Started as Reduce File Size starts it; then the test plays its worker.
        testing::add_modified_document(app_);
        tool_jobs::reduce_file_size(app_);
        ASSERT_TRUE(app_.tool_records.optimize_job) << app_.status_text.value_or("");
        auto shared = std::make_shared<panels::OptimizeShared>();
        shared->latest = {2, 1, 4};
        app_.tool_records.optimize_job = OptimizeJob{
            std::make_shared<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>>(
                std::move(receiver)),
            shared, app_.tabs[0].document_id};
    } else if (c.job == Running::PrintJob) {
        app_.printing.print_jobs.push_back({std::nullopt, std::move(events), "Office"});
        worker.send(print_ui::PrintJobEvent::progress(1, 4));
    } else {
        exporting->running = true;
        exporting->done = 1;
        exporting->total = 4;
        app_.exports.job = exporting;  // the test keeps the worker's handle
    }
    for (int i = 0; i < 3; ++i) frame();
    const auto shown = bars();
    std::string where;
    for (const auto& bar : shown) where += bar.first + " ";
    ASSERT_EQ(shown.size(), 1u) << "bars drawn in: " << where;
    EXPECT_EQ(shown[0].first, c.window);
    EXPECT_FLOAT_EQ(std::stof(shown[0].second), c.fraction * 100);
    const control::Json progress = probed_state(app_)["progress"];
    ASSERT_TRUE(progress.is_object());
    EXPECT_FLOAT_EQ(progress["fraction"].get<float>(), c.fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, OneBarFrames,
    ::testing::Values(OneBarCase{Running::Optimiser, "##job_progress_overlay", 0.2375f},
                      OneBarCase{Running::PrintJob, "##job_progress_overlay", 0.25f},
                      OneBarCase{Running::Export, "##progress_toast", 0.25f}));

}  // namespace
}  // namespace folionix::ui

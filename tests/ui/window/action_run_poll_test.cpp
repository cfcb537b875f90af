// The Action Wizard's run as the window follows it: the summary taken once, and no second run
// while one goes on.
#include <gtest/gtest.h>

#include <memory>

#include "jobs/action_jobs.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/action_runs.hpp"

namespace folionix::ui::actions_ui {
namespace {

TEST(ActionRunPoll, TheStatusLineTakesOnlyTheSummaryOnce) {
    App app;
    auto run = std::make_shared<jobs::ActionProgress>();
    run->total = 3;
    app.tool_records.action_run = run;
    // The progress card says which file the run is at; the status line does not repeat it.
    for (const std::uint64_t done : {0u, 2u, 3u}) {
        run->done = done;
        poll_run(app);
        EXPECT_FALSE(app.status_text) << done;
    }
    run->message = "Add Page Numbers: 3 files done";
    poll_run(app);
    EXPECT_EQ(app.status_text, "Add Page Numbers: 3 files done");
    EXPECT_EQ(app.tool_records.action_run, nullptr);
    app.set_status("later");
    poll_run(app);
    EXPECT_EQ(app.status_text, "later");
}

TEST(ActionRunPoll, SecondStartWhileRunningLeavesTheFirstAlone) {
    App app;
    auto run = std::make_shared<jobs::ActionProgress>();
    run->total = 2;
    app.tool_records.action_run = run;
    settings::actions::CustomAction action{"Mine", "", {}, false};
    start_run_in_folder(app, action, {"a.pdf"}, "/tmp");
    EXPECT_EQ(app.status_text, "An action is already running");
    EXPECT_EQ(app.tool_records.action_run, run);
    choose_results_folder(app, action, {"a.pdf"});
    EXPECT_EQ(app.status_text, "An action is already running");
    app.set_status("picked again");
    run_picked_files(app, action, {"b.pdf"});
    EXPECT_EQ(app.status_text, "An action is already running");
}

TEST(ActionRunPoll, ACancelledFolderPickerDropsTheRunSilently) {
    App app;
    settings::actions::CustomAction action{"Mine", "", {}, false};
    run_in_picked_folder(app, action, {"a.pdf"}, {});
    EXPECT_FALSE(app.status_text);
    EXPECT_EQ(app.tool_records.action_run, nullptr);
}

}  // namespace
}  // namespace folionix::ui::actions_ui

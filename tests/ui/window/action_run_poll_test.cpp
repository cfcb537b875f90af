// The Action Wizard's run as the window follows it: progress within its bounds, the summary
// taken once, and no second run while one goes on.
#include <gtest/gtest.h>

#include <memory>

#include "jobs/action_jobs.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/action_runs.hpp"

namespace folionix::ui::actions_ui {
namespace {

TEST(ActionRunPoll, ShowsTheFileBeingWorkedOnThenTheSummaryOnce) {
    App app;
    auto run = std::make_shared<jobs::ActionProgress>();
    run->total = 3;
    app.tool_records.action_run = run;
    const struct {
        std::uint64_t done;
        const char* status;
    } steps[] = {{0, "Running action… file 1 of 3"},
                 {2, "Running action… file 3 of 3"},
                 // The worker's closing report does not count past the last file.
                 {3, "Running action… file 3 of 3"}};
    for (const auto& step : steps) {
        run->done = step.done;
        poll_run(app);
        EXPECT_EQ(app.status_text, step.status);
    }
    run->message = "Add Page Numbers: 3 files done";
    poll_run(app);
    EXPECT_EQ(app.status_text, "Add Page Numbers: 3 files done");
    EXPECT_EQ(app.tool_records.action_run, nullptr);
    app.set_status("later");
    poll_run(app);
    EXPECT_EQ(app.status_text, "later");
    EXPECT_EQ(run_progress_text(0, 0), "Running action… file 1 of 1");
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
}

}  // namespace
}  // namespace folionix::ui::actions_ui

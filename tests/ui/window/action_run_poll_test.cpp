// The Action Wizard's run as the window follows it: the picked files read before anything runs,
// the progress and the summary on the status line, and no second run while one goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

#include "jobs/action_jobs.hpp"
#include "jobs/dialog_thread.hpp"
#include "jobs/whole_file.hpp"
#include "i18n/language.hpp"
#include "ui/dialogs/wizard_rules.hpp"
#include "support/temp_path.hpp"
#include "ui/window/frame_support.hpp"
#include "support/corpus.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/action_runs.hpp"

namespace folionix::ui::actions_ui {
namespace {

// Relative to the working directory, so each test that reads it requires the corpus first.
const char* const kLabels = "../shared/corpus/pages/page-labels-11.pdf";

// No worker runs here: the test sets done and message itself, which makes each poll predictable.
TEST(ActionRunPoll, TheStatusLineFollowsTheFileAtWorkThenTakesTheSummaryOnce) {
    App app;
    auto run = std::make_shared<jobs::ActionProgress>();
    run->total = 3;
    app.tool_records.action_run = run;
    // done counts finished files and the line shows the next one, held at the total: 0 gives file
    // 1, 2 gives file 3, and 3 still gives file 3.
    struct Case {
        std::uint64_t done;
        const char* shown;
    };
    // Once the worker has set done to total the text stays on the last file.
    for (const Case& c : {Case{0, "Running action… file 1 of 3"},
                          Case{1, "Running action… file 2 of 3"},
                          Case{2, "Running action… file 3 of 3"},
                          Case{3, "Running action… file 3 of 3"}}) {
        run->done = c.done;
        // Set before each poll, but checked just after the last one. There done goes from 2 to 3
        // without changing the text, so the 5 has to survive.
        app.status_since = 5;
        poll_run(app);
        EXPECT_EQ(app.status_text, c.shown) << c.done;
    }
    // The same text again keeps its display time.
    EXPECT_EQ(app.status_since, 5);
    // A message marks the end of the run. The poll moves it to the status line and lets go of the
    // run, so later polls have nothing to show and leave other texts in place.
    run->message = "Add Page Numbers: 3 files done";
    poll_run(app);
    EXPECT_EQ(app.status_text, "Add Page Numbers: 3 files done");
    EXPECT_EQ(app.tool_records.action_run, nullptr);
    app.set_status("later");
    poll_run(app);
    EXPECT_EQ(app.status_text, "later");
}

TEST(ActionRunPoll, AnUnreadablePickedFileStopsTheRunBeforeTheFolderIsAsked) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    settings::actions::CustomAction action{"Mine", "", {}, false};
    // The missing file comes second, so one good read before it doesn't let the run start. The
    // error names the file without its folder.
    run_picked_files(app, action, {kLabels, "/nonexistent-folder/missing.pdf", kLabels});
    ASSERT_TRUE(app.status_text);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't read missing.pdf: ")) << *app.status_text;
    EXPECT_EQ(app.tool_records.action_run, nullptr);

    // Every file read: the folder is asked for (this test window has no picker to show).
    run_picked_files(app, action, {kLabels});
    EXPECT_EQ(app.status_text, jobs::kPickerStartFailedMessage);
    // No file picked: nothing at all.
    app.set_status("before");
    // The earlier text has to stay, as an empty pick must not clear the status line either.
    run_picked_files(app, action, {});
    EXPECT_EQ(app.status_text, "before");
}

TEST(ActionRunPoll, SecondStartWhileRunningLeavesTheFirstAlone) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto run = std::make_shared<jobs::ActionProgress>();
    run->total = 2;
    app.tool_records.action_run = run;
    settings::actions::CustomAction action{"Mine", "", {}, false};
    // Makes a new list for each call. The contents are null, as a refused start has no use for
    // them.
    auto read = [] { return std::vector<jobs::ActionFile>{{"a.pdf", nullptr}}; };
    start_run_in_folder(app, action, read(), "/tmp");
    EXPECT_EQ(app.status_text, "An action is already running");
    // Compares the pointer, so a new run with equal values would not pass.
    EXPECT_EQ(app.tool_records.action_run, run);
    // The three ways in, at the start, the folder and the file stage, each have to refuse. The
    // text is changed in between so that the message of the previous call can't pass for the next
    // one's.
    app.set_status("picked again");
    choose_results_folder(app, action, read());
    EXPECT_EQ(app.status_text, "An action is already running");
    app.set_status("picked again");
    run_picked_files(app, action, {kLabels});
    EXPECT_EQ(app.status_text, "An action is already running");
}

TEST(ActionRunPoll, TheFramesBringTheRunToItsSummaryWithoutTheWorkerWakingTheWindow) {
    FOLIONIX_REQUIRE_CORPUS();
    namespace fs = std::filesystem;
    const fs::path folder = folionix::testing::unique_temp_path("action-run-no-wake");
    // Clears anything left at this path, so that the files found at the end come from this run.
    fs::remove_all(folder);
    fs::create_directories(folder);
    App app;
    // Atomic because a worker thread could call wake while the test reads the count.
    std::atomic<int> wakes = 0;
    app.wake = [&wakes] { ++wakes; };
    auto bytes = jobs::read_whole_file_shared(kLabels);
    ASSERT_TRUE(bytes);
    // Both entries get the same bytes, read once; their names keep the results apart in the
    // folder.
    std::vector<jobs::ActionFile> files{{"a.pdf", *bytes}, {"b.pdf", *bytes}};
    settings::actions::CustomAction action{"Mine", "", {}, false};
    start_run_in_folder(app, action, std::move(files), folder);
    // The run is dropped when a poll takes its summary, so the status text is ready once this wait
    // ends.
    ASSERT_TRUE(
        ui::testing::frames_until(app, [&] { return app.tool_records.action_run == nullptr; }));
    EXPECT_EQ(app.status_text, "Mine: 2 files done");
    EXPECT_TRUE(fs::exists(folder / "a.pdf") && fs::exists(folder / "b.pdf"));
    // With no wake at all, the frames themselves must have noticed the end of the run.
    EXPECT_EQ(wakes.load(), 0);
    fs::remove_all(folder);
}

TEST(ActionRunPoll, ACancelledFolderPickerDropsTheRunSilently) {
    App app;
    settings::actions::CustomAction action{"Mine", "", {}, false};
    // An empty folder path stands for a cancelled picker. The status stays unset, so not even an
    // error is shown.
    run_in_picked_folder(app, action, {{"a.pdf", nullptr}}, {});
    EXPECT_FALSE(app.status_text);
    EXPECT_EQ(app.tool_records.action_run, nullptr);
}

// The title is translated, but a built-in action's name in it stays the stored English one.
TEST(ActionRunPoll, TheFilePickerNamesABuiltInActionByItsStoredName) {
    // The action's name has a translation here as well. Without that entry the English name in the
    // title would prove nothing, as there would be no other text to show.
    static const i18n::Language test_language{"xx", "xx",
                                              "\tPrepare for Distribution\tZum Verteilen\n"
                                              "\tFiles for {name}\tDateien für {name}\n",
                                              i18n::plural_one_other, false};
    namespace fs = std::filesystem;
    struct TitledPicker final : jobs::FilePicker {
        jobs::DialogAnswer show(const jobs::DialogRequest& request, jobs::DialogControl&) override {
            // show may run on a thread other than the one polling title, so both sides take the
            // mutex.
            std::lock_guard lock(mutex);
            title = request.title;
            // An empty list means that nothing was picked, so no run follows.
            return std::vector<fs::path>{};
        }
        std::mutex mutex;
        std::string title;
    };
    App app;
    auto picker = std::make_shared<TitledPicker>();
    app.dialogs.picker = picker;
    i18n::set_current_language(test_language);
    const std::vector<settings::actions::CustomAction> listed = dialogs::all_actions({});
    ASSERT_FALSE(listed.empty());
    choose_files(app, listed.front());
    // Switched back right after the call, so the title has to be put together inside choose_files
    // and not later, when the picker is shown. It also keeps the test language out of the other
    // tests.
    i18n::set_current_language(i18n::english());
    ASSERT_TRUE(ui::testing::frames_until(app, [&] {
        // This lock is released when the check returns, before the test takes the mutex again
        // below.
        std::lock_guard lock(picker->mutex);
        return !picker->title.empty();
    }));
    std::lock_guard lock(picker->mutex);
    EXPECT_EQ(picker->title, "Dateien für Prepare for Distribution");
}

}  // namespace
}  // namespace folionix::ui::actions_ui

/*
 * Follows a file-picking request from the command to its effect on the app. A launch takes the
 * busy flag, the picker answers on its own thread, the answer waits in a queue, and a later frame
 * drains it, frees the flag and runs what the answer was for. Some tests script the picker; others
 * queue an answer or apply picked paths directly to check one stage alone. Frames run only when a
 * test steps them, so a queued answer has no effect before that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "jobs/channel.hpp"
#include "jobs/scripted_picker.hpp"
#include "ui/window/open/pending_open.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

using testing::step;

// A picker that answers from a script file of its own.
struct ScriptedDialogs {
    std::filesystem::path script;

    // A line of the script is one dialog's answer and a tab separates the paths within it. The
    // tests also use "cancel" for a dismissed dialog and "wait" for one that stays open.
    explicit ScriptedDialogs(const std::string& answers) {
        // The process id and test name keep tests running side by side off each other's script.
        // The name comes from the running test, so this can only be constructed inside one.
        script = std::filesystem::temp_directory_path() /
                 ("folionix-picker-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The temporary stream closes at the end of this statement, so the answers are on disk
        // before a picker is given the path.
        std::ofstream(script) << answers;
    }
    // The tests declare this before their App, so the App is destroyed first and the script is
    // removed after it.
    ~ScriptedDialogs() { std::filesystem::remove(script); }
    void install(App& app) const {
        app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(script);
    }
};

TEST(FilePickers, FileOpenOpensEveryChosenFileInTheDialogsOrder) {
    // b comes before a, so sorting the paths would fail the checks below.
    ScriptedDialogs dialogs("/nowhere/b.pdf\t/nowhere/a.pdf\n");
    App app;
    app.wake = [] {};  // a window to wake: opens go through the worker
    dialogs.install(app);
    app.run_command(app, "file.open");
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.opening.pending_opens.size() == 2; }));
    EXPECT_EQ(app.opening.pending_opens[0].name, "b.pdf");
    EXPECT_EQ(app.opening.pending_opens[1].name, "a.pdf");
    EXPECT_FALSE(app.dialogs.busy->load()) << "the drained answer frees the dialog slot";
}

// A picker's paths: opened one by one when the picker had no purpose, else the purpose's own
// reading, which opens nothing (here it cannot read the missing word list and says so).
TEST(FilePickers, PickedPathsOpenWithoutAPurposeAndGoToThePurposeWithOne) {
    App opened;
    opened.wake = [] {};
    pickers::apply_picked(opened, std::nullopt, 0, {"/nowhere/b.pdf", "/nowhere/a.pdf"});
    ASSERT_EQ(opened.opening.pending_opens.size(), 2u);
    EXPECT_EQ(opened.opening.pending_opens[0].name, "b.pdf");
    EXPECT_EQ(opened.opening.pending_opens[1].name, "a.pdf");

    App listed;
    listed.wake = [] {};
    pickers::apply_picked(listed, files::PickPurpose::WordList, 0, {"/nowhere/words.txt"});
    EXPECT_TRUE(listed.opening.pending_opens.empty());
    EXPECT_TRUE(listed.status_text.value_or("").starts_with("Couldn't read words.txt"))
        << listed.status_text.value_or("");
}

// The dialog's thread wakes the window once its answer is queued; draining it wakes the window
// again only while opens are waiting (the frame that drains it draws what it changed anyway).
TEST(FilePickers, ADrainedAnswerAsksForAFrameOnlyWhileOpensWait) {
    ScriptedDialogs dialogs("cancel\ncancel\n");
    App app;
    dialogs.install(app);
    // Shared with the wake callback, which the dialog's thread also calls, hence the atomic.
    auto wakes = std::make_shared<std::atomic<int>>(0);
    app.wake = [wakes] { ++*wakes; };
    // Runs one dialog to its answer and returns how many wakes the draining frame added to the one
    // the answer caused.
    const auto answered_wakes = [&] {
        app.run_command(app, "file.open");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (wakes->load() < 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(wakes->load(), 1) << "the window is woken for the answer";
        // Lets a stray second wake land before the baseline is read, so it isn't counted as the
        // frame's.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int before = wakes->load();
        step(app, 1);
        return wakes->load() - before;
    };
    EXPECT_EQ(answered_wakes(), 0);
    // The wait loop looks for a count of at least 1; the first round's wake would end it at once.
    wakes->store(0);
    // The other end stays in scope and sends nothing, so the open is still waiting when the frame
    // drains the answer.
    auto [waiting_reply, reply] = jobs::make_channel<OpenReply>();
    app.opening.pending_opens.emplace_back(std::move(reply));
    EXPECT_EQ(answered_wakes(), 1);
}

TEST(FilePickers, OneDialogAtATimeAndAnOpenDialogEndsWithTheApplication) {
    ScriptedDialogs dialogs("wait\n");
    // On the heap so that the test can destroy the App while its dialog is open.
    auto app = std::make_unique<App>();
    dialogs.install(*app);
    app->run_command(*app, "file.open");
    ASSERT_TRUE(app->dialogs.busy->load());
    app->run_command(*app, "file.open");
    EXPECT_EQ(app->status_text, "Another file dialog is still open. Finish with it first.");

    // The waiting dialog is stopped at exit; its thread then gives the flag up.
    const jobs::BusyFlag busy = app->dialogs.busy;
    // The flag's handle was copied first because it is read after the App is gone.
    app.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (busy->load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(busy->load());
}

TEST(FilePickers, WithoutAPickerNothingStartsAndTheStatusSaysSo) {
    App app;
    app.run_command(app, "file.open");
    EXPECT_EQ(app.status_text, "Couldn't show the file picker. Please try again.");
    EXPECT_FALSE(app.dialogs.busy->load());
}

TEST(FilePickers, AnAnswerForTheShownDocumentIsDroppedOnceTheDocumentChanged) {
    const std::string changed =
        "The document changed while you were choosing a file, so nothing was changed.";
    // Unedited, the key still matches and the callback runs; with the counter one higher it is
    // skipped and the message appears. The flag is freed both times.
    for (const bool edited : {false, true}) {
        App app;
        const std::uint64_t id = testing::add_modified_document(app);
        const jobs::DocumentKey key = jobs::record_document_key(shown_document_state(app));
        if (edited)
            ++app.engine.find(id)->change_counter;
        bool ran = false;
        // The test plays the dialog's part, taking the flag and queuing the answer itself.
        app.dialogs.busy->store(true);
        app.dialogs.queue->push(
            {key, {"/nowhere/x.pdf"}, [&](AppCore&, jobs::PickedPaths) { ran = true; }});
        step(app, 1);
        EXPECT_EQ(ran, !edited);
        EXPECT_EQ(app.status_text == changed, edited);
        EXPECT_FALSE(app.dialogs.busy->load());
    }
}

TEST(FilePickers, LaunchAnswersWhetherADialogStartedAndBindsTheAnswerToTheGivenDocument) {
    ScriptedDialogs dialogs("wait\n");
    App app;
    dialogs.install(app);
    const std::uint64_t id = testing::add_modified_document(app);
    const std::uint64_t counter = app.engine.find(id)->change_counter;
    constexpr std::uint64_t kNoSuchDocument = 0xfeedu;

    EXPECT_EQ(document_key_for(app, std::nullopt), jobs::DocumentKey{});
    EXPECT_EQ(document_key_for(app, id),
              (jobs::DocumentKey{jobs::DocumentKey::Tag::Counted, counter, id}));
    EXPECT_EQ(document_key_for(app, kNoSuchDocument),
              (jobs::DocumentKey{jobs::DocumentKey::Tag::Uncounted, 0, kNoSuchDocument}));

    int ran = 0;
    auto count_run = [&ran](AppCore&, jobs::PickedPaths) { ++ran; };
    EXPECT_TRUE(launch_picker(app, {}, id, count_run));
    EXPECT_FALSE(app.status_text.has_value());
    EXPECT_FALSE(launch_picker(app, {}, id, count_run)) << "the first dialog is still open";
    EXPECT_EQ(app.status_text, "Another file dialog is still open. Finish with it first.");
    EXPECT_TRUE(app.dialogs.busy->load()) << "the flag still belongs to the open dialog";

    // An answer for an id that no open document had applies only while it is still absent.
    const jobs::DocumentKey absent = document_key_for(app, kNoSuchDocument);
    EXPECT_FALSE(jobs::document_key_matches(absent, shown_document_state(app)));
    // The active tab now names an id with no open document, which is the state the absent key
    // recorded.
    app.tabs[*app.active_tab].document_id = kNoSuchDocument;
    EXPECT_TRUE(jobs::document_key_matches(absent, shown_document_state(app)));
    EXPECT_EQ(ran, 0);
}

// An export confirmed while an earlier one still runs asks for its own folder and runs beside
// it: the slot, and so the status line, follows the one started last.
TEST(FilePickers, AnExportStartsWhileAnEarlierOneStillRuns) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("folionix-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ScriptedDialogs dialogs(folder.string() + "\n");
    App app;
    app.wake = [] {};
    dialogs.install(app);
    testing::add_modified_document(app);
    // No worker stands behind this job, so it stays running throughout the test.
    auto earlier = std::make_shared<exports::Progress>();
    earlier->running = true;
    earlier->total = 5;
    app.exports.job = earlier;

    app.dialog.open(ExportKind::Text);
    tool_jobs::export_from_dialog(app);
    const std::string expected = "Exported the text of 1 page to " + folder.string();
    // A non-fatal check, so that a failure still reaches the folder's removal below.
    EXPECT_TRUE(testing::frames_until(app, [&] { return app.status_text == expected; }))
        << app.status_text.value_or("no status");
    EXPECT_TRUE(std::filesystem::exists(folder / "changed.txt"));
    // The test still holds the earlier job, so its address can't have been reused for the later
    // one.
    EXPECT_NE(app.exports.job.get(), earlier.get()) << "the slot follows the later export";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace folionix::ui

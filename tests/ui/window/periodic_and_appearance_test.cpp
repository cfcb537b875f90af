/*
 * Steps the app through frames at chosen times and checks what the periodic work leaves behind:
 * recovery snapshots, job progress, printer lists, the update check, and the theme, scale and
 * wheel settings. Workers are mostly played by the test itself, which holds the sending end of a
 * channel or a shared progress record, changes it, and then runs a frame that polls it. Results
 * are read from the status line, the job fields and the delay the frame asks for before the next
 * one. The times passed in are made up, so a minute of autosave needs no waiting; real sleeps
 * occur just where a real thread has to finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "frame_support.hpp"
#include "probed_state.hpp"
#include "i18n/language.hpp"
#include "jobs/ocr_jobs.hpp"
#include "jobs/worker.hpp"
#include "settings/recovery_store.hpp"
#include "ui/canvas/scroll_input.hpp"
#include "ui/window/automation/automation_app_host.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/files/recognition_runs.hpp"
#include "ui/window/frame/job_cards.hpp"

namespace folionix::ui {

// Declared outside the unnamed namespace so that it names the function defined elsewhere; inside
// it, this would declare a separate function local to this file and fail to link.
float interface_zoom(const AppCore& app, std::optional<float> native_pixels_per_point);

namespace {

using testing::add_modified_document;
using testing::step;

// A temporary recovery folder for one test. The process id in its name keeps test processes
// running side by side apart, but tests in one process share the path, so it is the removal in the
// destructor that gives the next test an empty folder.
struct RecoveryFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("folionix-autosave-" + std::to_string(::getpid()));
    RecoveryFolder() { std::filesystem::create_directories(dir); }
    ~RecoveryFolder() { std::filesystem::remove_all(dir); }
    // Opens a new store over the folder for each count, so the answer does not rest on the app's
    // own store object.
    std::size_t snapshots() const {
        return settings::recovery::RecoveryStore(dir).list_snapshots().size();
    }
};

TEST(Autosave, WaitsAMinuteRunsAtMostOncePerMinuteAndWakesAnIdleWindow) {
    // Declared before the app and therefore destroyed after it, so the folder still exists while
    // the app is torn down.
    RecoveryFolder folder;
    App app;
    app.recovery.emplace(RecoveryState{settings::recovery::RecoveryStore(folder.dir), {}});
    add_modified_document(app);

    WindowCommands commands = step(app, 10);
    EXPECT_EQ(folder.snapshots(), 0u);
    // An idle window with unsaved changes still gets a frame when the autosave is due.
    ASSERT_TRUE(commands.repaint_after);
    // The autosave is due at 60 seconds and the frame ran at 10, which leaves 50.
    EXPECT_DOUBLE_EQ(*commands.repaint_after, 50.0);

    step(app, 60.5);
    EXPECT_EQ(folder.snapshots(), 1u);
    EXPECT_DOUBLE_EQ(app.last_autosave, 60.5);
    // Marks a further change, so that there is something new to save and the frames that follow
    // are held back by the time limit alone.
    app.engine.find(app.tabs[0].document_id)->change_counter += 1;
    // Frames at 61, 68 and so on up to 117 all fall before 120.5, one minute after the last
    // autosave; the frame at 121 is the first one past it.
    for (double t = 61; t < 120; t += 7) step(app, t);
    EXPECT_DOUBLE_EQ(app.last_autosave, 60.5);
    step(app, 121);
    EXPECT_DOUBLE_EQ(app.last_autosave, 121);

    // Nothing unsaved: no wake-up is asked for.
    app.engine.find(app.tabs[0].document_id)->modified = false;
    commands = step(app, 130);
    EXPECT_FALSE(commands.repaint_after);
}

TEST(Autosave, QuittingWithEverythingSavedDeletesThisInstancesSnapshots) {
    RecoveryFolder folder;
    App app;
    app.recovery.emplace(RecoveryState{settings::recovery::RecoveryStore(folder.dir), {}});
    add_modified_document(app);
    step(app, 61);
    // Without a snapshot on disk here, the count of 0 at the end would prove nothing.
    ASSERT_EQ(folder.snapshots(), 1u);
    // With nothing unsaved, Ctrl+Q closes in the same frame.
    app.engine.find(app.tabs[0].document_id)->modified = false;
    const WindowCommands commands = step(app, 62, {testing::press(GLFW_KEY_Q, ModCtrl)});
    EXPECT_TRUE(commands.close);
    EXPECT_EQ(folder.snapshots(), 0u);
}

TEST(JobProgress, ExportShowsProgressOnlyForSeveralFilesThenItsResult) {
    App app;
    app.exports.job = std::make_shared<exports::Progress>();
    // The worker's handle, held while it runs.
    const std::shared_ptr<exports::Progress> worker = app.exports.job;
    // `worker` keeps a second reference to the progress record. With the app's reference alone,
    // the job would look like one whose worker is gone, as in the next test.
    app.exports.job->running = true;
    app.exports.job->total = 1;
    // A single file gives no progress text, yet the frame still asks to come back in 0.2 seconds
    // to look for the result.
    WindowCommands commands = step(app, 1);
    EXPECT_FALSE(app.status_text);
    EXPECT_EQ(commands.repaint_after, 0.2);
    app.exports.job->total = 3;
    app.exports.job->done = 1;
    step(app, 2);
    EXPECT_EQ(app.status_text, "Exporting… 1 of 3");
    // `running` stays true: the result text is what ends the job, after which the app drops its
    // record and asks for no more frames.
    app.exports.job->result = "Exported 3 files";
    step(app, 3);
    EXPECT_EQ(app.status_text, "Exported 3 files");
    EXPECT_FALSE(app.exports.job);
    commands = step(app, 4);
    EXPECT_FALSE(commands.repaint_after);
}

TEST(JobProgress, AnExportWhoseWorkerThrewEndsWithAStopAndAllowsTheNextOne) {
    App app;
    auto progress = std::make_shared<exports::Progress>();
    progress->running = true;
    progress->total = 3;
    progress->folder_label = "/tmp/out";
    app.exports.job = progress;
    step(app, 1);
    EXPECT_EQ(app.status_text, "Exporting… 0 of 3");
    // The capture moves the local pointer into the worker, leaving two owners: the app and the
    // worker. A copy left here would keep the count above 1 and the wait below would run out.
    ASSERT_TRUE(jobs::start_worker("folionix-export", [held = std::move(progress)] {
                    throw std::runtime_error("the renderer ran out of memory");
                }));
    // The exception ends the worker and releases its reference. The loop waits for that, for 2000
    // sleeps of a millisecond, before the frame that should notice it.
    for (int i = 0; i < 2000 && app.exports.job.use_count() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    step(app, 2);
    EXPECT_EQ(app.status_text, "Export stopped: the export stopped unexpectedly to /tmp/out");
    EXPECT_FALSE(app.exports.job);
}

// The optimiser's worker does not wake the window: while its job runs every frame asks for the
// next one soon, so the card moves and the result is taken without any input.
TEST(JobProgress, AnOptimizationRunsToItsEndOnFramesItAsksForItself) {
    App app;
    add_modified_document(app);
    tool_jobs::reduce_file_size(app);
    ASSERT_TRUE(app.tool_records.optimize_job) << app.status_text.value_or("");
    double t = 1;
    // Real time is needed because a real worker runs; the cap of 3000 rounds turns a job that
    // never ends into a failed check instead of a hang.
    for (int i = 0; i < 3000 && app.tool_records.optimize_job; ++i, t += 0.01) {
        const WindowCommands commands = step(app, t);
        // The frame that takes the result has nothing more to wait for, so it is not held to the
        // repaint rule below.
        if (!app.tool_records.optimize_job) break;
        ASSERT_TRUE(commands.repaint_after) << "frame " << i;
        EXPECT_LE(*commands.repaint_after, 0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(app.tool_records.optimize_job);

    // A job whose worker has not answered yet keeps the frames coming; its cancel ends it.
    auto [sender, receiver] = jobs::make_channel<std::expected<OptimizedCopy, engine::Error>>();
    // Replaces the finished job with one whose sender stays in the test, so it remains unanswered
    // until the test sends something.
    app.tool_records.optimize_job = OptimizeJob{
        std::make_shared<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>>(
            std::move(receiver)),
        std::make_shared<panels::OptimizeShared>(), app.tabs[0].document_id};
    WindowCommands commands = step(app, t + 1);
    ASSERT_TRUE(commands.repaint_after);
    EXPECT_DOUBLE_EQ(*commands.repaint_after, 0.05);
    // A cancelled job answers through the same channel as a finished one, as an error value, and
    // is worded as a cancellation.
    sender.send(std::unexpected(engine::Error::cancelled()));
    commands = step(app, t + 2);
    EXPECT_EQ(app.status_text, "Optimization cancelled");
    EXPECT_FALSE(app.tool_records.optimize_job);
    EXPECT_FALSE(commands.repaint_after);

    // The failure of a job whose document was closed meanwhile is nobody's news.
    auto [late_sender, late_receiver] =
        jobs::make_channel<std::expected<OptimizedCopy, engine::Error>>();
    // The id is moved 100 past the open document's, so that the job belongs to a document that is
    // not open.
    app.tool_records.optimize_job = OptimizeJob{
        std::make_shared<jobs::Receiver<std::expected<OptimizedCopy, engine::Error>>>(
            std::move(late_receiver)),
        std::make_shared<panels::OptimizeShared>(), app.tabs[0].document_id + 100};
    // Cleared so that the earlier cancellation message cannot be mistaken for news of this job.
    app.status_text.reset();
    late_sender.send(std::unexpected(engine::Error::message("the document could not be read")));
    step(app, t + 3);
    EXPECT_FALSE(app.tool_records.optimize_job);
    EXPECT_FALSE(app.status_text) << *app.status_text;
}

// "mine" is not in the list that arrives. It is still kept when the user chose it; otherwise the
// entry flagged as default, "second", takes its place.
TEST(JobProgress, PrinterListPicksTheDefaultUnlessTheUserChose) {
    for (bool chosen : {false, true}) {
        App app;
        app.printing.dialog.printer = "mine";
        app.printing.printer_chosen = chosen;
        app.printing.printers_loading = true;
        auto [tx, rx] = jobs::make_channel<std::vector<Printer>>();
        app.printing.printer_list_rx = std::move(rx);
        // Sent before the frame runs, so the list is already waiting when the app polls the
        // channel.
        tx.send({{"first", false}, {"second", true}});
        step(app, 1);
        EXPECT_EQ(app.printing.dialog.printer, chosen ? "mine" : "second");
        EXPECT_EQ(app.printing.printers.size(), 2u);
        EXPECT_FALSE(app.printing.printers_loading);
        EXPECT_FALSE(app.printing.printer_list_rx);
    }
}

// A list is taken under an open box when the rows on show keep their names and places: Office, Lab
// may become Office, Lab, Hall, even with another default. A list that reorders, shortens or
// empties the rows has to wait.
TEST(JobProgress, AListThatWouldMoveTheOpenPrinterBoxsRowsWaitsUntilItCloses) {
    using List = std::vector<Printer>;
    const List office_lab{{"Office", false}, {"Lab", true}};
    const struct {
        List shown, arrived;
        bool taken_while_open;
    } cases[] = {
        {{}, office_lab, true},  // the first list fills the rows below "Save as PDF"
        {office_lab, office_lab, true},
        {office_lab, {{"Office", true}, {"Lab", false}, {"Hall", false}}, true},
        {office_lab, {{"Lab", true}, {"Office", false}}, false},
        {office_lab, {{"Office", false}}, false},
        {office_lab, {}, false},
    };
    for (const auto& c : cases) {
        App app;
        app.printing.printers = c.shown;
        app.printing.printers_loading = true;
        auto [tx, rx] = jobs::make_channel<std::vector<Printer>>();
        app.printing.printer_list_rx = std::move(rx);
        // A copy is sent, because the case's own list is compared with the app's afterwards.
        tx.send(List(c.arrived));
        app.printing.printer_box_open = true;  // as drawn in the frame before
        WindowCommands commands = step(app, 1);
        EXPECT_EQ(app.printing.printers == c.arrived, c.taken_while_open) << c.arrived.size();
        EXPECT_EQ(app.printing.printers_loading, !c.taken_while_open);
        // A waiting list has the frame come back to take it once the box is no longer drawn.
        EXPECT_EQ(commands.repaint_after.has_value(), !c.taken_while_open);
        // The flag has to be set again for each frame in which the box is drawn. In the waiting
        // cases it is set once more, so the list still waits at 2; nothing sets it before the
        // frame at 3, and there the list is taken.
        app.printing.printer_box_open = !c.taken_while_open;
        step(app, 2);
        EXPECT_EQ(app.printing.printers == c.arrived, c.taken_while_open);
        step(app, 3);
        EXPECT_EQ(app.printing.printers, c.arrived);
        EXPECT_FALSE(app.printing.printers_loading);
        // Once taken, the list must not remain parked, or it could replace a later one.
        EXPECT_FALSE(app.printing.waiting_list);
    }
}

TEST(JobProgress, EachPrintDialogOpeningStartsOnTheDefaultPrinter) {
    App app;
    app.printing.printer_list_provider = [] {
        return std::vector<Printer>{{"Office", false}, {"Lab", true}};
    };
    app.printing.dialog.printer = "Office";
    app.printing.printer_chosen = true;  // chosen at the last opening
    // Preparing the dialog starts a new load of the printers and forgets the earlier choice, so
    // "Office" gives way to the default, "Lab".
    printing::prepare_print_dialog(app.printing, nullptr, settings::Units::Inches, {});
    // The provider answers in its own time, so frames are repeated, for 400 sleeps of 5
    // milliseconds, until the list has been taken.
    for (int i = 0; i < 400 && app.printing.printers_loading; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step(app, 1);
    }
    EXPECT_FALSE(app.printing.printers_loading);
    EXPECT_EQ(app.printing.dialog.printer, "Lab");
}

TEST(JobProgress, TwoPrintJobsFinishingTogetherShowTheLaterOutcome) {
    App app;
    // The senders are kept here so that the channels stay open; a job whose sender is destroyed
    // before its final message counts as stopped.
    std::vector<jobs::Sender<print_ui::PrintJobEvent>> workers;
    for (const char* printer : {"Office", "Lab", "Hall"}) {
        auto [tx, rx] = jobs::make_channel<print_ui::PrintJobEvent>();
        app.printing.print_jobs.push_back({std::nullopt, std::move(rx), printer});
        workers.push_back(std::move(tx));
    }
    workers[0].send(print_ui::PrintJobEvent::progress(0, 2));
    workers[0].send(print_ui::PrintJobEvent::done(""));
    workers[1].send(print_ui::PrintJobEvent::progress(0, 3));
    workers[1].send(print_ui::PrintJobEvent::progress(3, 3));
    workers[1].send(print_ui::PrintJobEvent::done("spooled 3 sheet(s)"));
    workers[2].send(print_ui::PrintJobEvent::progress(0, 4));
    // One frame reads the final messages of both Office and Lab. The outcome of the later job in
    // the list is the one left on the status line, and both finished jobs are removed.
    step(app, 1);
    EXPECT_EQ(app.status_text, "Sent to Lab: spooled 3 sheet(s)");
    ASSERT_EQ(app.printing.print_jobs.size(), 1u);
    EXPECT_EQ(app.printing.print_jobs[0].printer, "Hall");
    // The outcome stays while the job left moves on: its progress is on the card, not here.
    workers[2].send(print_ui::PrintJobEvent::progress(1, 4));
    step(app, 1);
    EXPECT_EQ(app.status_text, "Sent to Lab: spooled 3 sheet(s)");

    { auto gone = std::move(workers[2]); }
    // The sender for Hall was destroyed without a final message, so this frame finds the channel
    // closed and reports the job as stopped.
    step(app, 1);
    EXPECT_EQ(app.status_text, "the print job stopped unexpectedly");
    EXPECT_TRUE(app.printing.print_jobs.empty());
}

// Progress carries the number of sheets already sent, while the title names the sheet being sent:
// 1 of 4 reads "sheet 2 of 4" with a fraction of 0.25. The status line stays empty meanwhile.
TEST(JobProgress, TheCardShowsTheOldestPrintJobWhenNoOtherJobHasIt) {
    App app;
    EXPECT_FALSE(step(app, 1).repaint_after);
    EXPECT_TRUE(probed_state(app)["progress"].is_null());
    std::vector<jobs::Sender<print_ui::PrintJobEvent>> workers;
    for (const char* printer : {"Office", "Lab"}) {
        auto [tx, rx] = jobs::make_channel<print_ui::PrintJobEvent>();
        app.printing.print_jobs.push_back({std::nullopt, std::move(rx), printer});
        workers.push_back(std::move(tx));
    }
    workers[0].send(print_ui::PrintJobEvent::progress(1, 4));
    workers[1].send(print_ui::PrintJobEvent::progress(2, 3));
    // The card is drawn again while the jobs run, and the status line stays the user's.
    EXPECT_EQ(step(app, 2).repaint_after, 0.1);
    EXPECT_FALSE(app.status_text);
    // Works out the card afresh on each call, so the checks below see changes to the jobs without
    // running a frame, and gives nothing when no card is due.
    const auto card = [&app] {
        auto shown = toasts::shown_job_card(app.exports, app.tool_records, app.progress_overlay);
        return shown ? std::optional(shown->job) : std::nullopt;
    };
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->title, "Sending sheet 2 of 4 to Office…");
    EXPECT_FLOAT_EQ(card()->fraction, 0.25f);
    EXPECT_FALSE(card()->cancellable) << "a print job runs until the spooler has it";
    // The state reported to automation must agree with the card, with a null cancel command for a
    // job that cannot be cancelled.
    EXPECT_EQ(
        probed_state(app)["progress"],
        control::Json::parse(R"({"cancel":null,"cancellable":false,"fraction":0.25,)"
                             R"("label":"Sending sheet 2 of 4 to Office…"})"));

    // An export's card stands over the print jobs while it runs; once the older job ends the
    // newer one shows.
    app.exports.job = std::make_shared<exports::Progress>();
    app.exports.job->running = true;
    app.exports.job->total = 2;
    EXPECT_EQ(card()->title, "Exporting");
    EXPECT_EQ(probed_state(app)["progress"]["label"], "Exporting");
    app.exports.job.reset();
    // An empty detail leaves out the colon: "Sent to Office", not "Sent to Office: ". With that
    // job gone the card moves on to Lab, where 2 of 3 sheets sent reads "sheet 3 of 3".
    workers[0].send(print_ui::PrintJobEvent::done(""));
    step(app, 3);
    EXPECT_EQ(app.status_text, "Sent to Office");
    EXPECT_EQ(card()->title, "Sending sheet 3 of 3 to Lab…");
}

// A job's summary must outlast progress messages, both late ones of its own and those of other
// running jobs, until its display ends or the user's own message replaces it.
TEST(JobProgress, ProgressArrivingAfterAJobEndedLeavesItsSummary) {
    App app;
    // A print job whose thread reports progress after its final message.
    auto [tx, rx] = jobs::make_channel<print_ui::PrintJobEvent>();
    app.printing.print_jobs.push_back({std::nullopt, std::move(rx), "File"});
    tx.send(print_ui::PrintJobEvent::done("spooled 2 sheet(s)"));
    // Both messages are queued before the frame, so the late progress is there to be read right
    // after the final one.
    tx.send(print_ui::PrintJobEvent::progress(1, 2));
    step(app, 1);
    EXPECT_EQ(app.status_text, "Sent to File: spooled 2 sheet(s)");

    // An export ends while text recognition over files and another print job still run:
    // their progress, in this frame and the next ones, leaves the export's summary in place.
    auto files = std::make_shared<jobs::OcrFilesProgress>();
    files->total = 4;
    app.tool_records.file_ocr_job = files;
    // The recognition poll is added by hand, so that its progress competes with the export's
    // summary for the status line.
    app.job_polls.push_back([](AppCore& target) { ocr_ui::poll_ocr(target.whole()); });
    auto [tx2, rx2] = jobs::make_channel<print_ui::PrintJobEvent>();
    app.printing.print_jobs.push_back({std::nullopt, std::move(rx2), "Plain"});
    app.exports.job = std::make_shared<exports::Progress>();
    app.exports.job->running = true;
    app.exports.job->total = 11;
    app.exports.job->done = 11;
    // The result is set while recognition still runs, so one frame has both a summary and progress
    // to show, and the summary must win.
    app.exports.job->result = "Exported 11 images to /tmp/out";
    step(app, 2);
    EXPECT_EQ(app.status_text, "Exported 11 images to /tmp/out");
    files->done = 2;
    tx2.send(print_ui::PrintJobEvent::progress(0, 3));
    step(app, 3);
    EXPECT_EQ(app.status_text, "Exported 11 images to /tmp/out");

    // Its display over, the running job's progress takes the line again; a new message of the
    // user's replaces the summary at once.
    app.status_text.reset();
    step(app, 4);
    // Two files are done, so the third is the one in work. The print job's progress does not
    // appear here, as it belongs to the card.
    EXPECT_EQ(app.status_text, "Recognizing text… file 3 of 4");
    app.set_job_summary("Recognized 9 words in 4 files");
    // An ordinary message ends the hold that the job summary had on the line, so the next frame's
    // progress may replace it.
    app.set_status("Saved");
    step(app, 5);
    EXPECT_EQ(app.status_text, "Recognizing text… file 3 of 4");
}

TEST(UpdateCheck, WorkerGoneFailsTheCheck) {
    App app;
    {
        // `tx` is destroyed at the end of this block with nothing sent, while the receiver lives
        // on in the app. The next frame finds the channel closed and must turn the check into a
        // failure instead of waiting for good.
        auto [tx, rx] = jobs::make_channel<updates::Outcome>();
        app.prompts.update_check = updates::Checking{std::move(rx)};
    }
    step(app, 1);
    EXPECT_EQ(std::get<updates::CheckFailure>(app.prompts.update_check).reason,
              "the update check stopped unexpectedly");
}

// The scale setting is the total wanted, so the native scale is divided out: 1.5 / 1.25 = 1.2. A
// native scale of zero or none counts as 1, which also avoids a division by zero.
TEST(Appearance, InterfaceZoomFromTheScaleSettingOrTheAutomaticScale) {
    App app;
    app.settings.ui_scale = 1.5f;
    EXPECT_FLOAT_EQ(interface_zoom(app, 1.25f), 1.2f);
    EXPECT_FLOAT_EQ(interface_zoom(app, 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(interface_zoom(app, std::nullopt), 1.5f);
    app.settings.ui_scale.reset();
    app.theme.auto_scale = 3.5f;
    // Without a setting the automatic scale is used as it is, not divided by the native one: 2.0
    // stays 2.0. The 3.5 here is not accepted, and 1.0 is used in its place.
    EXPECT_FLOAT_EQ(interface_zoom(app, 2.0f), 1.0f);
    app.theme.auto_scale = 2.0f;
    EXPECT_FLOAT_EQ(interface_zoom(app, 2.0f), 2.0f);
}

TEST(Appearance, ThemeFontsAndFrameReadiness) {
    App app;
    std::vector<bool> applied;
    app.theme.apply_theme = [&](bool dark) { applied.push_back(dark); };
    app.settings.theme = settings::ThemePreference::System;
    step(app, 1);  // no platform theme: light
    EXPECT_FALSE(app.theme.dark);
    EXPECT_TRUE(app.theme.fonts_installed);
    // The first frame installs the fonts and asks for a rebuild, and is not yet ready to show; the
    // second one is.
    EXPECT_FALSE(app.frame_ready);
    EXPECT_TRUE(app.theme.fonts_rebuild);
    // Cleared by hand, since nothing in this test rebuilds the fonts; a request seen later is then
    // a new one.
    app.theme.fonts_rebuild = false;

    FrameInput input;
    input.time = 2;
    input.platform_dark = true;
    WindowCommands commands;
    app.update(input, commands);
    EXPECT_TRUE(app.theme.dark);
    EXPECT_TRUE(app.frame_ready);
    // The theme is applied on the first frame and again when the platform turns dark.
    EXPECT_EQ(applied, (std::vector<bool>{false, true}));

    // Between two Latin languages the fonts stay; Chinese needs other fonts.
    app.settings.language = "de";
    step(app, 3);
    EXPECT_FALSE(app.theme.fonts_rebuild);
    app.settings.language = "zh-Hant";
    step(app, 4);
    EXPECT_TRUE(app.theme.fonts_rebuild);
    EXPECT_EQ(app.theme.font_variant, 2);
    // The language is the thread's, and outlives the window: the tests after this one read
    // English labels.
    i18n::set_current_language(i18n::english());
}

TEST(Appearance, ReducedMotionProbeIsAskedEveryTwoSecondsAndUnknownKeepsTheLastAnswer) {
    App app;
    std::vector<std::optional<bool>> answers = {true, std::nullopt, false};
    std::size_t asked = 0;
    // Gives the answers in turn and then repeats the last one, so extra calls cannot run past the
    // end; `asked` counts the calls.
    app.theme.motion_probe = [&]() { return answers[std::min(asked++, answers.size() - 1)]; };
    std::vector<bool> switched;
    app.theme.set_animations = [&](bool on) { switched.push_back(on); };
    step(app, 0);
    EXPECT_TRUE(app.theme.reduced_motion);
    // Only 1.5 seconds after the first question, so the probe is not asked again.
    step(app, 1.5);
    EXPECT_EQ(asked, 1u);
    step(app, 2.0);  // unknown: keeps reduced motion
    EXPECT_TRUE(app.theme.reduced_motion);
    step(app, 4.0);
    EXPECT_FALSE(app.theme.reduced_motion);
    // The switch takes the opposite of reduced motion, and it is called when the answer changes:
    // off for the first answer, nothing for the unknown one, on for the last.
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
}

TEST(Appearance, WheelScrollsByTheLineSpeedOrZoomsWithCtrl) {
    App app;
    app.settings.scroll_speed = settings::ScrollSpeed::Fast;
    FrameInput input;
    // The NaN entry stands for a wheel event with no usable amount; the frame must get through it
    // without recording a zoom.
    input.wheel = {{0, -1}, {0, -0.5}, {0, std::nan("")}};
    WindowCommands commands;
    app.update(input, commands);
    // The page view scrolls by the wheel at the line speed the setting gives.
    DocumentTab tab;
    const canvas::WheelInput lines[] = {{0, 1, false, false}, {0, 0.5f, false, false}};
    // The two events add up to 1.5 lines, so 300 points means 200 for a line at the fast setting.
    EXPECT_FLOAT_EQ(canvas::wheel_amounts(tab, lines, app.theme.scroll_line_points, 1).y, 300);
    EXPECT_FALSE(app.theme.wheel_zoom);
    // With Ctrl the wheel is a zoom, recorded for the pass it came in.
    input.held_mods = ModCtrl;
    input.wheel = {{0, 1}};
    input.toolkit_pass = 7;
    app.update(input, commands);
    ASSERT_TRUE(app.theme.wheel_zoom);
    // The zoom keeps the number of the toolkit pass it arrived in, and turning the wheel up gives
    // a factor above 1.
    EXPECT_EQ(app.theme.wheel_zoom->pass, 7u);
    EXPECT_GT(app.theme.wheel_zoom->factor, 1);
}

}  // namespace
}  // namespace folionix::ui

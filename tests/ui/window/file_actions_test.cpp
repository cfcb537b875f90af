#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <unistd.h>

#include "annot/edit/comment_style.hpp"
#include "engine/commands/recognize_text.hpp"
#include "jobs/ocr_jobs.hpp"
#include "jobs/scripted_picker.hpp"
#include "sign/x509/pem.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/window/dialogs/document/certificate_actions.hpp"
#include "ui/window/dialogs/tools/tool_jobs.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/recognition_runs.hpp"
#include "ui/window/files/save_job.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/frame_support.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/dialogs/outcome_actions.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {
namespace {

namespace fs = std::filesystem;
using testing::step;

// A fresh folder per test, with a picker that answers from a script file in it.
struct FileWorkspace {
    fs::path dir;
    fs::path script;

    FileWorkspace() {
        dir = fs::temp_directory_path() /
              ("folionix-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = dir / "answers.txt";
        std::ofstream(script).flush();
    }
    ~FileWorkspace() { fs::remove_all(dir); }

    void answer(const std::string& line) const {
        std::ofstream(script, std::ios::app) << line << "\n";
    }
    void install(App& app) const { app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(script); }

    // A PDF of `widths.size()` pages whose widths tell the pages apart, written with a rename so
    // a watcher never sees it half-written.
    fs::path write_pdf(const std::string& name, std::vector<int> widths) const {
        engine::testing::FixtureSpec spec;
        spec.pages = static_cast<int>(widths.size());
        spec.page_widths = std::move(widths);
        const cos::SharedBuffer bytes = engine::testing::build_fixture(spec);
        const fs::path target = dir / name;
        const fs::path temp = dir / (name + ".part");
        std::ofstream(temp, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->bytes().data()),
                   static_cast<std::streamsize>(bytes->bytes().size()));
        fs::rename(temp, target);
        return target;
    }
};

std::vector<int> file_widths_from(int first, int count) {
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) widths.push_back(first + i);
    return widths;
}

// The window installs the page renderer's read-back check; these tests read what was written
// back themselves.
void accept_written_bytes(App& app) {
    app.engine.readable_check = [](const cos::SharedBuffer&, std::optional<std::string_view>,
                                   std::uint64_t) -> std::expected<void, engine::ReadableFailure> {
        return {};
    };
}

std::uint64_t open_and_wait(App& app, const fs::path& path) {
    const std::size_t before = app.tabs.size();
    files::open_file(app, path);
    EXPECT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == before + 1; }));
    return app.tabs.back().document_id;
}

std::vector<int> file_page_widths(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    cos::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto doc = engine::Engine::open({}, "check.pdf", std::nullopt, cos::make_buffer(std::move(bytes)),
                                    std::nullopt);
    if (!doc) return {};
    std::vector<int> widths;
    for (const engine::PageInfo& page : doc->pages) widths.push_back(static_cast<int>(page.x1 - page.x0));
    return widths;
}

TEST(FileActions, OpeningAFileTwiceShowsOneTabWhateverTheSpelling) {
    FileWorkspace ws;
    App app;
    app.wake = [] {};  // a window to wake: opens go through the worker
    const fs::path path = ws.write_pdf("report.pdf", {600});
    files::open_file(app, path);
    // Asked again before the first answer came: the earlier request stands.
    files::open_file(app, ws.dir / "." / "report.pdf");
    EXPECT_EQ(app.opening.pending_opens.size(), 1u);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));

    const fs::path other = ws.write_pdf("other.pdf", {500});
    open_and_wait(app, other);
    ASSERT_EQ(app.active_tab, 1u);
    const fs::path link = ws.dir / "link.pdf";
    fs::create_symlink(path, link);
    for (const fs::path& spelling : {path, ws.dir / "sub" / ".." / "report.pdf", link}) {
        app.active_tab = 1;
        files::open_file(app, spelling);
        EXPECT_TRUE(app.opening.pending_opens.empty()) << spelling;
        EXPECT_EQ(app.active_tab, 0u) << spelling;
    }
    EXPECT_EQ(app.tabs.size(), 2u);
}

TEST(FileActions, ClosingAndMovingTabsKeepTheShownDocument) {
    App app;
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(testing::add_modified_document(app, "/tmp/t" + std::to_string(i) + ".pdf"));
    auto shown = [&] { return app.tabs[*app.active_tab].document_id; };

    app.active_tab = 2;
    files::move_tab(app, 2, 0);
    EXPECT_EQ(shown(), ids[2]);
    EXPECT_EQ(app.active_tab, 0u);
    files::move_tab(app, 1, 2);  // a tab moved across the shown one
    EXPECT_EQ(shown(), ids[2]);
    files::move_tab(app, 0, 7);  // out of range: nothing moves
    EXPECT_EQ(app.tabs[0].document_id, ids[2]);

    app.active_tab = 2;
    const std::uint64_t before = shown();
    app.close_tab(0);  // left of the shown tab
    EXPECT_EQ(shown(), before);
    commands::close_tab_with_prompt(app, *app.active_tab);
    EXPECT_EQ(app.tabs.size(), 2u) << "unsaved changes are not dropped";
    ASSERT_TRUE(app.command_state.pending_close) << "the save prompt asks about them";
    app.command_state.pending_close.reset();
    app.prompts.save_prompt.reset();
    app.close_tab(*app.active_tab);  // the shown last tab: the new last one is shown
    EXPECT_EQ(app.active_tab, 0u);
    ASSERT_EQ(app.file_state.closed_tabs.size(), 2u);
    EXPECT_EQ(app.file_state.closed_tabs.front(), "/tmp/t2.pdf");
}

// A closed file handed to the open worker stays in the list until its tab is there; a file that
// can no longer be opened stays too.
TEST(FileActions, ReopenClosedTabTakesAFileOffTheListOnlyOnceItsTabIsThere) {
    FileWorkspace ws;
    App app;
    app.wake = [] {};  // a window to wake: opens go through the worker
    const fs::path path = ws.write_pdf("report.pdf", {600});
    open_and_wait(app, path);
    const std::string opened = *app.engine.find(app.tabs[0].document_id)->path;
    app.close_tab(0);
    ASSERT_EQ(app.file_state.closed_tabs.size(), 1u);

    files::reopen_closed_tab(app);
    EXPECT_EQ(app.file_state.closed_tabs.size(), 1u) << "still being read";
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));
    files::reopen_closed_tab(app);
    EXPECT_TRUE(app.file_state.closed_tabs.empty()) << "its tab is shown";
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_EQ(app.active_tab, 0u);
    EXPECT_EQ(*app.engine.find(app.tabs[0].document_id)->path, opened);

    const std::string gone = (ws.dir / "gone.pdf").string();
    app.file_state.closed_tabs.push_back(gone);
    files::reopen_closed_tab(app);
    testing::frames_until(app, [&] { return app.opening.pending_opens.empty(); });
    ASSERT_EQ(app.file_state.closed_tabs.size(), 1u);
    EXPECT_EQ(app.file_state.closed_tabs.back(), gone);
}

TEST(FileActions, SaveWritesTheDocumentsOwnFileAndSaveAsMovesItToTheChosenOne) {
    FileWorkspace ws;
    App app;
    accept_written_bytes(app);
    ws.install(app);
    const fs::path path = ws.write_pdf("doc.pdf", {600, 610});
    const std::uint64_t id = open_and_wait(app, path);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::DeletePages{{0}}}));

    EXPECT_TRUE(files::save_tab(app, 0, false));
    EXPECT_EQ(app.status_text, "Saved doc.pdf");
    EXPECT_FALSE(app.engine.find(id)->modified);
    EXPECT_EQ(file_page_widths(path), std::vector<int>{610});

    // Save As asks, with the document's name as the suggestion, and the tab follows the file.
    const fs::path copy = ws.dir / "copy.pdf";
    ws.answer(copy.string());
    EXPECT_FALSE(files::save_tab(app, 0, true));
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(copy); }));
    EXPECT_EQ(app.status_text, "Saved copy.pdf");
    EXPECT_EQ(app.engine.find(id)->path, copy.string());
    EXPECT_EQ(app.engine.find(id)->name, "copy.pdf");
    EXPECT_EQ(file_page_widths(copy), std::vector<int>{610});

    // The window stays live while the dialog is open: an edit a gesture queued meanwhile goes
    // into the file chosen, not left out of it.
    const fs::path later = ws.dir / "later.pdf";
    ws.answer(later.string());
    EXPECT_FALSE(files::save_tab(app, 0, true));
    canvas::tab_view_for(app, 0).tab.pending_operation =
        engine::EditOp{engine::EditOp::RotatePages{{0}, 90}};
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(later); }));
    EXPECT_EQ(app.status_text, "Saved later.pdf");
    EXPECT_FALSE(app.engine.find(id)->modified);
    EXPECT_EQ(app.engine.find(id)->pages[0].rotation, 90) << "read back from the written file";
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileActions, ASaveRunsOnAWorkerWhileTheDocumentWaitsAndACancelLeavesTheFileWhole) {
    FileWorkspace ws;
    App app;
    const fs::path path = ws.write_pdf("doc.pdf", {600, 610});
    const std::uint64_t id = open_and_wait(app, path);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::DeletePages{{0}}}));
    const std::string before = file_bytes(path);

    // With a window, saving starts a worker; the read-back check runs on it and holds the save
    // there until the test lets it go.
    app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)>) {};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<std::thread::id> checked_on{};
    app.engine.readable_check = [&checked_on, released](const cos::SharedBuffer&,
                                                         std::optional<std::string_view>,
                                                         std::uint64_t)
        -> std::expected<void, engine::ReadableFailure> {
        checked_on = std::this_thread::get_id();
        released.wait();
        return {};
    };
    EXPECT_TRUE(files::save_tab(app, 0, false));
    ASSERT_TRUE(files::save_running_of(app, id));
    EXPECT_EQ(files::shown_save(app)->title, "Saving doc.pdf");
    // Meanwhile the document stays, unchanged: a change, signing, a second save and closing its tab
    // wait.
    const std::vector<std::function<void()>> waiting = {
        [&] { EXPECT_FALSE(commands::execute(app, "edit.undo")); },
        [&] { EXPECT_FALSE(commands::execute(app, "sign.digital")); },
        [&] { EXPECT_FALSE(files::save_tab(app, 0, true)); },
        [&] { app.close_tab(0); },
    };
    for (const auto& attempt : waiting) {
        app.status_text.reset();
        attempt();
        EXPECT_EQ(app.status_text, "Wait for the save of doc.pdf to end");
    }
    step(app, 1);
    EXPECT_EQ(app.tabs.size(), 1u);
    EXPECT_TRUE(app.engine.find(id)->modified);
    EXPECT_FALSE(app.engine.undo(id));

    // A quit waits for the save too, and goes on from its end.
    commands::request_quit(app);
    EXPECT_EQ(app.status_text, "Quitting once the save of doc.pdf ends");
    EXPECT_FALSE(app.close_allowed);
    EXPECT_FALSE(app.prompts.save_prompt);

    // Cancel before the file is replaced: nothing is written and the document stays modified.
    EXPECT_TRUE(files::cancel_save(app));
    EXPECT_TRUE(files::shown_save(app)->stopping);
    release.set_value();
    ASSERT_TRUE(testing::frames_until(app, [&] { return !files::save_running(app); }));
    EXPECT_NE(checked_on.load(), std::this_thread::get_id());
    EXPECT_EQ(app.status_text, "Saving was cancelled; nothing was written.");
    EXPECT_TRUE(app.engine.find(id)->modified);
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(ws.dir), fs::directory_iterator()), 2)
        << "the document and the picker's answers only";
    // The quit asks about the document the cancelled save left unsaved; it is kept open here.
    EXPECT_TRUE(app.prompts.save_prompt);
    EXPECT_FALSE(app.close_allowed);
    app.prompts.save_prompt.reset();
    app.command_state.pending_close.reset();

    // Left to run, the same save stores the file and the document takes it as its state.
    accept_written_bytes(app);
    EXPECT_TRUE(files::save_tab(app, 0, false));
    ASSERT_TRUE(testing::frames_until(app, [&] { return !files::save_running(app); }));
    EXPECT_EQ(app.status_text, "Saved doc.pdf");
    EXPECT_FALSE(app.engine.find(id)->modified);
    EXPECT_EQ(file_page_widths(path), std::vector<int>{610});
    EXPECT_TRUE(app.engine.undo(id)) << "changeable again";
}

// While recognition runs the window looks again every 200 ms, so its progress moves on without
// input; the status line shows the page being read.
TEST(FileActions, RunningRecognitionRepaintsWithinAFifthOfASecond) {
    FileWorkspace ws;
    App app;
    const std::uint64_t id = open_and_wait(app, ws.write_pdf("scan.pdf", {600, 600, 600}));
    auto progress = std::make_shared<jobs::OcrPagesProgress>();
    app.tool_records.page_ocr_job = PageOcrRun{progress, id, 0};
    app.tool_records.page_ocr_job->steps->report(0, 3);
    app.job_polls.insert(app.job_polls.begin(), [](AppCore& target) { ocr_ui::poll_ocr(target.whole()); });
    const WindowCommands commands = step(app, 1);
    EXPECT_EQ(app.status_text, "Recognizing text\u2026 page 1 of 3");
    ASSERT_TRUE(commands.repaint_after);
    EXPECT_LE(*commands.repaint_after, 0.2);
}

// The recognition the window starts reports to the run's progress record and learns of a cancel
// from it: cancelled at once, the job stops before its next page and the words of the pages it
// finished are kept; left alone, it reads every page. Either way the record ends at the count.
TEST(FileActions, ACancelOnTheRunsProgressRecordStopsTheRecognition) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "left alone");
        FileWorkspace ws;
        App app;
        open_and_wait(app, ws.write_pdf("scan.pdf", {600, 600, 600}));
        app.job_polls.insert(app.job_polls.begin(),
                             [](AppCore& target) { ocr_ui::poll_ocr(target.whole()); });
        ocr_ui::recognize_current_document(app);
        ASSERT_TRUE(app.tool_records.page_ocr_job);
        const std::shared_ptr<job_progress::JobProgress> steps = app.tool_records.page_ocr_job->steps;
        EXPECT_EQ(steps->total(), 3u);
        if (cancel) steps->cancel();
        ASSERT_TRUE(testing::frames_until(app, [&] { return !app.tool_records.page_ocr_job; }));
        EXPECT_EQ(steps->done(), 3u);
        const std::string summary = app.status_text.value_or("");
        EXPECT_EQ(summary.find("3 pages") != std::string::npos, !cancel) << summary;
    }
}

// Words for pages that changed while they were read are refused: the refusal stands as an
// error in the status line, and the document keeps no recognised text.
TEST(FileActions, RecognisedWordsForAChangedDocumentShowTheRefusalAsAnError) {
    FileWorkspace ws;
    App app;
    const fs::path path = ws.write_pdf("scan.pdf", {600});
    const std::uint64_t id = open_and_wait(app, path);
    const std::optional<engine::OcrPlan> plan = engine::page_images_for_ocr(app.engine, id, {}, {});
    ASSERT_TRUE(plan);
    auto progress = std::make_shared<jobs::OcrPagesProgress>();
    app.tool_records.page_ocr_job = PageOcrRun{progress, id, plan->revision};
    ASSERT_TRUE(app.engine.apply_change(id, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));

    engine::OcrPageResult page;
    page.words = {{"Quokka", {72, 700, 80, 0, 0, 14}}};
    app.tool_records.page_ocr_job->steps->report(1, 1);
    {
        std::lock_guard lock(progress->mutex);
        progress->result = std::vector{page};
    }
    ocr_ui::poll_ocr(app);
    EXPECT_FALSE(app.tool_records.page_ocr_job);
    EXPECT_EQ(app.status_text,
              "The document changed during text recognition. Run Recognize Text again.");
    EXPECT_EQ(app.status_kind, widgets::StatusKind::Error);
    EXPECT_NE(app.engine.find(id)->undo.back().label, "Recognize text");
}

// Words recognised while the document is saved wait for the save (the session takes no change
// meanwhile) and are committed once it ended: a save is no change of the pages they were read
// from. The next save holds them.
TEST(FileActions, WordsRecognisedDuringASaveAreKeptOnceItEnds) {
    FileWorkspace ws;
    App app;
    const fs::path path = ws.write_pdf("scan.pdf", {600});
    const std::uint64_t id = open_and_wait(app, path);
    const std::optional<engine::OcrPlan> plan = engine::page_images_for_ocr(app.engine, id, {}, {});
    ASSERT_TRUE(plan);
    // The recognition job as the window keeps it, its result handed over below.
    auto progress = std::make_shared<jobs::OcrPagesProgress>();
    app.tool_records.page_ocr_job = PageOcrRun{progress, id, plan->revision};
    app.tool_records.page_ocr_job->steps->report(0, 1);
    app.job_polls.insert(app.job_polls.begin(), [](AppCore& target) { ocr_ui::poll_ocr(target.whole()); });

    app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)>) {};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    app.engine.readable_check = [released](const cos::SharedBuffer&, std::optional<std::string_view>,
                                           std::uint64_t)
        -> std::expected<void, engine::ReadableFailure> {
        released.wait();
        return {};
    };
    const fs::path copy = ws.dir / "copy.pdf";
    ASSERT_TRUE(files::save_to_path(app, id, copy, true));
    ASSERT_TRUE(files::save_running_of(app, id));

    engine::OcrPageResult page;
    page.words = {{"Quokka", {72, 700, 80, 0, 0, 14}}, {"Wombat", {72, 650, 80, 0, 0, 14}}};
    app.tool_records.page_ocr_job->steps->report(1, 1);
    {
        std::lock_guard lock(progress->mutex);
        progress->result = std::vector{page};
    }
    step(app, 1);
    step(app, 1.1);
    EXPECT_TRUE(app.tool_records.page_ocr_job) << "the words wait for the save";
    EXPECT_TRUE(app.engine.find(id)->undo.empty());

    release.set_value();
    ASSERT_TRUE(testing::frames_until(app, [&] {
        return !files::save_running(app) && !app.tool_records.page_ocr_job;
    }));
    EXPECT_EQ(app.status_text, "Recognized 2 words on 1 page");
    EXPECT_EQ(app.engine.find(id)->undo.back().label, "Recognize text");
    EXPECT_TRUE(app.engine.find(id)->modified);

    accept_written_bytes(app);
    ASSERT_TRUE(files::save_to_path(app, id, copy, true));
    ASSERT_TRUE(testing::frames_until(app, [&] { return !files::save_running(app); }));
    EXPECT_EQ(app.status_text, "Saved copy.pdf");
    EXPECT_EQ(folionix::testing::command_output("qpdf --check " + copy.string() + " >/dev/null 2>&1; echo $?"),
              "0\n");
    const std::string text = folionix::testing::command_output("pdftotext " + copy.string() + " -");
    EXPECT_NE(text.find("Quokka"), std::string::npos) << text;
    EXPECT_NE(text.find("Wombat"), std::string::npos) << text;
}

// A stamp that could not be taken (the file unreadable for a moment) is no news of the file: the
// stamp accepted before stays, and every record still starts a new generation.
TEST(FileActions, AStampNotTakenKeepsTheOneAcceptedBefore) {
    FileWorkspace ws;
    const std::optional<files::FileStamp> seen =
        files::FileStamp::of_path(ws.write_pdf("seen.pdf", {600}));
    ASSERT_TRUE(seen);
    files::FileState state;
    EXPECT_EQ(state.record(7, seen), 1u);
    EXPECT_EQ(state.record(7, std::nullopt), 2u);
    EXPECT_EQ(state.stamps.at(7), seen);
    EXPECT_EQ(state.record(8, std::nullopt), 1u) << "a document seen for the first time";
    EXPECT_EQ(state.stamps.at(8), std::nullopt);
}

TEST(FileActions, SaveOverAFileChangedElsewhereWaitsForTheUser) {
    FileWorkspace ws;
    App app;
    accept_written_bytes(app);
    const fs::path path = ws.write_pdf("shared.pdf", {600});
    app.settings.reload_changed_files = false;  // the test decides when the change is seen
    const std::uint64_t id = open_and_wait(app, path);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    ws.write_pdf("shared.pdf", {700, 710});

    EXPECT_FALSE(files::save_tab(app, 0, false));
    ASSERT_TRUE(app.file_state.pending_overwrite);
    EXPECT_EQ(app.file_state.pending_overwrite->document, id);
    EXPECT_EQ(file_page_widths(path), (std::vector<int>{700, 710})) << "nothing written yet";

    files::answer_overwrite(app, files::OverwriteAnswer::Cancel);
    EXPECT_FALSE(app.file_state.pending_overwrite);
    EXPECT_EQ(file_page_widths(path), (std::vector<int>{700, 710}));

    files::save_tab(app, 0, false);
    files::answer_overwrite(app, files::OverwriteAnswer::SaveAnyway);
    EXPECT_EQ(file_page_widths(path), std::vector<int>{600});
    // Our own write is recorded: saving again asks nothing.
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    EXPECT_TRUE(files::save_tab(app, 0, false));
}

// Save As onto a file another tab shows writes at once: the picker asked about replacing the
// file already. The other tab learns that its file changed.
TEST(FileActions, SaveAsOntoAFileAnotherTabShowsWritesAtOnce) {
    FileWorkspace ws;
    App app;
    accept_written_bytes(app);
    app.settings.reload_changed_files = false;
    const fs::path shown = ws.write_pdf("shown.pdf", {600});
    const std::uint64_t other = open_and_wait(app, shown);
    const std::uint64_t id = open_and_wait(app, ws.write_pdf("saved.pdf", {700, 710}));

    EXPECT_TRUE(files::save_to_path(app, id, shown, true));
    EXPECT_FALSE(app.file_state.pending_overwrite);
    EXPECT_FALSE(app.dialog.is_open());
    ASSERT_TRUE(testing::frames_until(app, [&] { return !files::save_running(app); }));
    EXPECT_EQ(file_page_widths(shown), (std::vector<int>{700, 710}));
    EXPECT_TRUE(app.file_state.changed_on_disk.contains(other));
    EXPECT_FALSE(app.file_state.changed_on_disk.contains(id));
}

// `path` open with a rotation unsaved while another program rewrites it with two pages: Save
// stops at the prompt about the change, and the picker will answer with the returned copy.
fs::path saved_after_a_change_elsewhere(FileWorkspace& ws, App& app, const fs::path& path) {
    app.settings.reload_changed_files = false;
    open_and_wait(app, path);
    EXPECT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    ws.write_pdf("shared.pdf", {700, 710});
    const fs::path copy = ws.dir / "copy.pdf";
    ws.answer(copy.string());
    EXPECT_FALSE(files::save_tab(app, 0, false));
    return copy;
}

// "Save as…" in the prompt about a file changed elsewhere goes on as the Save it interrupted:
// the copy keeps the file's update history (the bytes it was read from, then the change).
TEST(FileActions, SaveAsFromTheChangedFilePromptKeepsTheKindOfSave) {
    FileWorkspace ws;
    App app;
    ws.install(app);
    accept_written_bytes(app);
    const fs::path path = ws.write_pdf("shared.pdf", {600});
    std::ifstream in(path, std::ios::binary);
    const std::string read_from{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    const fs::path copy = saved_after_a_change_elsewhere(ws, app, path);
    ASSERT_TRUE(app.file_state.pending_overwrite);
    files::answer_overwrite(app, files::OverwriteAnswer::SaveAs);
    ASSERT_TRUE(
        testing::frames_until(app, [&] { return fs::exists(copy) && !files::save_running(app); }));
    std::ifstream saved_in(copy, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(saved_in),
                            std::istreambuf_iterator<char>()};
    EXPECT_TRUE(saved.starts_with(read_from)) << "a new complete file was written";
    EXPECT_GT(saved.size(), read_from.size());
    EXPECT_EQ(folionix::testing::command_output("qpdf --check " + copy.string() +
                                                " >/dev/null 2>&1; echo $?"),
              "0\n");
    EXPECT_EQ(file_page_widths(copy), std::vector<int>{600});
    EXPECT_EQ(file_page_widths(path), (std::vector<int>{700, 710}))
        << "the other file is left alone";
}

// "Save as…" settles the document's unfinished edits before it asks for a place: a text box the
// fonts cannot draw stops it with its message and no picker opens, the held save dropped with it.
TEST(FileActions, SaveAsFromTheChangedFilePromptSettlesEditsBeforeThePicker) {
    FileWorkspace ws;
    App app;
    const auto picker = std::make_shared<jobs::ScriptedPicker>(ws.script);
    app.dialogs.picker = picker;
    accept_written_bytes(app);
    const fs::path path = ws.write_pdf("shared.pdf", {600});
    const fs::path copy = saved_after_a_change_elsewhere(ws, app, path);
    ASSERT_TRUE(app.file_state.pending_overwrite);

    // U+0378 is assigned to no character: no face has a glyph for it.
    canvas::TextBoxEdit box;
    box.text = "words \u0378";
    box.rect = box.opening_rect = {100, 600, 300, 630};
    canvas::tab_view_for(app, 0).tab.tools.text_boxes.box = box;
    bool ran = false;
    app.file_state.pending_overwrite->then = [&ran](App&) { ran = true; };

    files::answer_overwrite(app, files::OverwriteAnswer::SaveAs);
    EXPECT_EQ(app.status_text, content::undrawable_char_message(0x378));
    EXPECT_FALSE(app.file_state.pending_overwrite);
    for (int i = 0; i < 20; ++i) {
        step(app, 1 + i * 0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(picker->used(), 0u) << "no place is asked for";
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(ran) << "the follow-up is dropped unrun";
    EXPECT_TRUE(canvas::tab_view_for(app, 0).tab.tools.text_boxes.box) << "the text stays";
}

// Quitting asks about each unsaved tab in tab order: "Don't save" closes it, "Save" closes it
// only once the save succeeded (a new document through the picker first), "Cancel" stops the
// quit and forgets the session recorded for the next start.
TEST(FileActions, QuitAsksAboutEachUnsavedTabInTurn) {
    FileWorkspace ws;
    App app;
    accept_written_bytes(app);
    ws.install(app);
    const std::uint64_t first = open_and_wait(app, ws.write_pdf("first.pdf", {600}));
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    const std::uint64_t fresh = testing::add_modified_document(app);
    const fs::path last_path = ws.write_pdf("last.pdf", {500});
    const std::uint64_t last = open_and_wait(app, last_path);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));

    commands::request_quit(app);
    ASSERT_TRUE(app.command_state.pending_close);
    EXPECT_EQ(app.command_state.pending_close->document, first);
    EXPECT_EQ(app.active_tab, 2u) << "the prompt names the document; the shown tab stays";

    files::save_with_prompt(app, SaveChoice::DontSave);
    ASSERT_TRUE(app.command_state.pending_close);
    EXPECT_EQ(app.command_state.pending_close->document, fresh);
    ASSERT_TRUE(app.captured_workspace);
    EXPECT_EQ(app.captured_workspace->files.size(), 2u) << "taken before the first tab closed";

    const fs::path named = ws.dir / "named.pdf";
    ws.answer(named.string());
    files::save_with_prompt(app, SaveChoice::Save);  // save: the picker asks for a name
    EXPECT_EQ(app.tabs.size(), 2u) << "the tab waits for its save";
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }));
    EXPECT_TRUE(fs::exists(named));
    ASSERT_TRUE(app.command_state.pending_close);
    EXPECT_EQ(app.command_state.pending_close->document, last);

    files::save_with_prompt(app, SaveChoice::Cancel);  // cancel
    EXPECT_FALSE(app.command_state.pending_close);
    EXPECT_FALSE(app.captured_workspace);
    EXPECT_FALSE(app.close_allowed);
    EXPECT_EQ(app.tabs.size(), 1u);

    commands::request_quit(app);
    files::save_with_prompt(app, SaveChoice::Save);  // save onto its own file
    EXPECT_TRUE(app.tabs.empty());
    EXPECT_TRUE(app.close_allowed);
    EXPECT_EQ(file_page_widths(last_path).size(), 1u);
}

// A save asked for by the quit's prompt whose document no tab shows by its end leaves the rest
// of the quit alone: nothing more is asked and the window stays.
TEST(FileActions, APromptedSaveWhoseTabIsGoneAsksNothingMore) {
    FileWorkspace ws;
    App app;
    const std::uint64_t first = open_and_wait(app, ws.write_pdf("first.pdf", {600}));
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    testing::add_modified_document(app);
    app.run_waiting = [](const WaitCard&, std::function<void(WaitProgress&)>) {};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    app.engine.readable_check = [released](const cos::SharedBuffer&,
                                           std::optional<std::string_view>, std::uint64_t)
        -> std::expected<void, engine::ReadableFailure> {
        released.wait();
        return {};
    };
    commands::request_quit(app);
    ASSERT_EQ(app.command_state.pending_close->document, first);
    files::save_with_prompt(app, SaveChoice::Save);  // save onto its own file
    ASSERT_TRUE(files::save_running_of(app, first));
    // No command closes the last tab of a document being saved: the tab goes by hand here.
    app.tabs.erase(app.tabs.begin());
    release.set_value();
    ASSERT_TRUE(testing::frames_until(app, [&] { return !files::save_running(app); }));
    EXPECT_EQ(app.status_text, "Saved first.pdf");
    EXPECT_FALSE(app.command_state.pending_close);
    EXPECT_FALSE(app.prompts.save_prompt);
    EXPECT_FALSE(app.close_allowed);
    EXPECT_EQ(app.tabs.size(), 1u);
}

// A plain text file opens as a new PDF of its text, unsaved and named after the file.
TEST(FileActions, ATextFileOpensAsANewUnsavedPdf) {
    FileWorkspace ws;
    App app;
    const fs::path path = ws.dir / "notes.txt";
    std::ofstream(path) << "Hello from a text file\nsecond line\n";
    files::open_file(app, path);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.tabs.size() == 1; }))
        << app.status_text.value_or("");
    const engine::OpenDocument* doc = app.engine.find(app.tabs[0].document_id);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->name, "notes.pdf");
    EXPECT_TRUE(doc->modified);
    EXPECT_FALSE(doc->path);
    EXPECT_EQ(doc->page_count(), 1u);
}

TEST(FileActions, SaveFailuresLeaveTheDocumentUnsaved) {
    FileWorkspace ws;
    App app;
    accept_written_bytes(app);
    ws.install(app);
    const std::uint64_t id = testing::add_modified_document(app);
    ws.answer((ws.dir / "missing" / "x.pdf").string());
    files::save_tab(app, 0, false);  // no file yet: asks for one
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_TRUE(app.status_text->starts_with("Couldn't save ")) << *app.status_text;
    EXPECT_TRUE(app.engine.find(id)->modified);

    app.close_tab(0);
    EXPECT_FALSE(files::save_document(app, id, ws.dir / "x.pdf", false));
    EXPECT_EQ(app.status_text, "The document was closed before it could be saved.");
    EXPECT_EQ(files::suggested_pdf_name("Untitled"), "Untitled.pdf");
    EXPECT_EQ(files::suggested_pdf_name("SCAN.PDF"), "SCAN.PDF");
}

TEST(FileActions, FilesSavedIntoAFolderNeverReplaceOnesThere) {
    FileWorkspace ws;
    App app;
    ws.install(app);
    const fs::path out = ws.dir / "out";
    fs::create_directories(out);
    std::ofstream(out / "a.pdf") << "keep";
    auto bytes = cos::make_buffer(cos::Bytes{'n', 'e', 'w'});

    save_bytes_as(app, {{"../a.pdf", bytes}}, "Save image");
    EXPECT_EQ(app.status_text, "Couldn't write ../a.pdf: the name is not a plain file name");
    EXPECT_FALSE(app.dialogs.busy->load()) << "refused before any dialog";

    ws.answer(out.string());
    save_bytes_as(app, {{"a.pdf", bytes}, {"b.pdf", bytes}}, "Save image");
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(out / "b.pdf"); }));
    EXPECT_EQ(app.status_text, "Wrote 2 files to " + out.string());
    std::ifstream kept(out / "a.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_TRUE(fs::exists(out / "a (2).pdf"));
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An exported certificate and the accessibility report have fixed names: only a folder is asked.
TEST(FileActions, CertificateAndReportAreWrittenIntoAPickedFolder) {
    FOLIONIX_REQUIRE_CORPUS();
    FileWorkspace ws;
    App app;
    ws.install(app);
    const fs::path out = ws.dir / "out";
    fs::create_directories(out);

    std::ifstream in(folionix::testing::kCorpus / "signatures/pki/testing-ca/ca-chain.cert.pem",
                     std::ios::binary);
    const sign::Bytes pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto chain = sign::x509::parse_certificates(pem).value();
    ASSERT_FALSE(chain.empty());
    const fs::path cer = out / sign_ui::export_file_name(chain[0]);
    ws.answer(out.string());
    sign_ui::export_certificate(app, chain[0]);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_EQ(app.status_text, "Wrote 1 file to " + out.string());
    EXPECT_EQ(read_text(cer), chain[0].to_pem());

    open_and_wait(app, ws.write_pdf("Annual report.pdf", {300, 301}));
    app.status_text.reset();
    ws.answer(out.string());
    a11y_ui::save_report(app, app.tool_records);
    const fs::path html = out / "Annual report Accessibility Report.html";
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(html); }));
    EXPECT_EQ(app.status_text, "Wrote 1 file to " + out.string());
    EXPECT_NE(read_text(html).find("<html"), std::string::npos);
}

TEST(FileActions, SplitWritesOneFilePerPartUnderDistinctNames) {
    FileWorkspace ws;
    App app;
    ws.install(app);
    open_and_wait(app, ws.write_pdf("Report.pdf", file_widths_from(300, 10)));
    ws.answer(ws.dir.string());
    files::split_document(app, {files::SplitMode::PagesPerFile{4}});
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_EQ(app.status_text, "Wrote 3 files to " + ws.dir.string());
    EXPECT_EQ(file_page_widths(ws.dir / "Report (pages 1-4).pdf"), file_widths_from(300, 4));
    EXPECT_EQ(file_page_widths(ws.dir / "Report (pages 9-10).pdf"), file_widths_from(308, 2));

    // The same split again: the files already there stay, the new ones are numbered.
    app.status_text.reset();
    ws.answer(ws.dir.string());
    files::split_document(app, {files::SplitMode::MaxBytes{1}});  // every page alone
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.status_text.has_value(); }));
    EXPECT_EQ(app.status_text, "Wrote 10 files to " + ws.dir.string());
    EXPECT_EQ(file_page_widths(ws.dir / "Report (page 10).pdf"), std::vector<int>{309});
}

TEST(FileActions, ExtractIntoATabDeletesFromTheSourceOnlyAfterwards) {
    FileWorkspace ws;
    App app;
    const std::uint64_t id = open_and_wait(app, ws.write_pdf("Report.pdf", file_widths_from(400, 5)));
    app.tabs[0].select_pages({1, 3});
    files::ExtractChoice choice;
    choice.delete_after = true;
    files::extract_pages(app, choice);
    ASSERT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.active_tab, 0u) << "the source comes back to the front";
    const engine::OpenDocument* extract = app.engine.find(app.tabs[1].document_id);
    EXPECT_EQ(extract->name, "Report (extract).pdf");
    EXPECT_TRUE(extract->modified) << "a result counts as unsaved";
    EXPECT_EQ(extract->page_count(), 2u);
    EXPECT_EQ(app.engine.find(id)->page_count(), 3u);
    EXPECT_EQ(app.tabs[0].page_count, 3u);

    // Pages that don't exist: nothing is opened and nothing deleted.
    choice.pages = {40};
    files::extract_pages(app, choice);
    EXPECT_TRUE(app.status_text->starts_with("Couldn't extract pages: ")) << *app.status_text;
    EXPECT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.engine.find(id)->page_count(), 3u);
}

TEST(FileActions, ExtractedFilesKeepThePagesWhenTheDocumentChangedMeanwhile) {
    FileWorkspace ws;
    App app;
    ws.install(app);
    const std::uint64_t id = open_and_wait(app, ws.write_pdf("Report.pdf", file_widths_from(400, 5)));
    const fs::path out = ws.dir / "out";
    fs::create_directories(out);

    files::ExtractChoice choice;
    choice.pages = {1, 4};
    choice.separate_files = true;
    choice.delete_after = true;
    ws.answer(out.string());
    files::extract_pages(app, choice);
    ASSERT_TRUE(
        testing::frames_until(app, [&] { return fs::exists(out / "Report (page 5).pdf"); }));
    EXPECT_EQ(file_page_widths(out / "Report (page 2).pdf"), std::vector<int>{401});
    EXPECT_EQ(app.engine.find(id)->page_count(), 3u);

    // Edited while the folder was being chosen (the answer is applied in a later frame): the
    // files are written, the pages stay.
    const fs::path again = ws.dir / "again";
    fs::create_directories(again);
    ws.answer(again.string());
    choice.pages = {0};
    choice.name = "Part";
    files::extract_pages(app, choice);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    ASSERT_TRUE(testing::frames_until(app, [&] { return fs::exists(again / "Part.pdf"); }));
    EXPECT_EQ(app.status_text, std::string(jobs::kPagesKeptMessage));
    EXPECT_EQ(app.engine.find(id)->page_count(), 3u);
}

TEST(FileActions, PagesFromAPickedFileGoAfterTheSelectionAndEndSelected) {
    FileWorkspace ws;
    App app;
    ws.install(app);
    const std::uint64_t id = open_and_wait(app, ws.write_pdf("base.pdf", {600, 610, 620}));
    const fs::path extra = ws.write_pdf("extra.pdf", {700, 710});
    app.tabs[0].select_pages({0});
    ws.answer(extra.string());
    files::pick_pages_to_insert(app, std::nullopt);
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.engine.find(id)->page_count() == 5; }));
    EXPECT_EQ(app.tabs[0].selection, (std::set<std::uint64_t>{1, 2}));
    std::vector<int> widths;
    for (const engine::PageInfo& page : app.engine.find(id)->pages)
        widths.push_back(static_cast<int>(page.x1 - page.x0));
    EXPECT_EQ(widths, (std::vector<int>{600, 700, 710, 610, 620}));

    // The Rotate Pages dialog's OK: the selection (pages 2 and 3) kept to odd page numbers turns
    // page 3 alone; a range past the end leaves nothing to rotate.
    const auto rotate = [&](dialogs::RotateOptions choices) {
        app.page_dialogs.rotate = choices;
        dialogs::DialogOutcome outcome;
        outcome.rotate_pages = true;
        dialogs::act_on_outcome(app, outcome, false);
    };
    rotate({90, 1, 1, dialogs::PageChoice::Selection, 2, 0});
    EXPECT_EQ(app.engine.find(id)->pages[2].rotation, 90);
    EXPECT_EQ(app.engine.find(id)->pages[1].rotation, 0);
    rotate({90, 9, 9, dialogs::PageChoice::Range, 0, 0});
    EXPECT_EQ(app.status_text, "No pages match those choices");
}

// A picked path without a last component (a folder written with its separator) is named
// "file.pdf" in the message, not by its whole text.
TEST(FileActions, APickedPathWithoutANameIsCalledFileDotPdf) {
    FileWorkspace ws;
    App app;
    ws.install(app);
    open_and_wait(app, ws.write_pdf("base.pdf", {600}));
    fs::create_directories(ws.dir / "sub");
    ws.answer((ws.dir / "sub" / "").string());
    files::pick_pages_to_insert(app, std::nullopt);
    ASSERT_TRUE(testing::frames_until(
        app, [&] { return app.status_text.value_or("").starts_with("Couldn't read"); }));
    EXPECT_TRUE(app.status_text->starts_with("Couldn't read file.pdf: ")) << *app.status_text;
}

TEST(FileActions, AChangedFileIsReloadedUnlessTheTabHasUnsavedChanges) {
    FileWorkspace ws;
    App app;
    const fs::path path = ws.write_pdf("live.pdf", {600});
    const std::uint64_t id = open_and_wait(app, path);
    // Before the window can be woken, nothing is watched: a report would wait for input.
    EXPECT_FALSE(app.file_state.watcher);
    app.wake = [] {};
    ws.write_pdf("live.pdf", {610, 620});
    ASSERT_TRUE(testing::frames_until(app, [&] { return app.engine.find(id)->page_count() == 2; }));
    EXPECT_EQ(app.tabs[0].page_count, 2u);

    // With an unsaved change the new version is only offered; Reload then takes it.
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    ws.write_pdf("live.pdf", {630, 640, 650});
    ASSERT_TRUE(
        testing::frames_until(app, [&] { return app.file_state.changed_on_disk.contains(id); }));
    EXPECT_EQ(app.engine.find(id)->page_count(), 2u);
    app.file_state.reload_request = id;
    step(app, 100);
    EXPECT_EQ(app.engine.find(id)->page_count(), 3u);
    EXPECT_FALSE(app.file_state.changed_on_disk.contains(id));
}

TEST(FileActions, ASaveOfOurOwnIsNotTakenForAChangeOnDisk) {
    FileWorkspace ws;
    App app;
    app.wake = [] {};
    accept_written_bytes(app);
    const fs::path path = ws.write_pdf("own.pdf", {600, 610});
    const std::uint64_t id = open_and_wait(app, path);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::DeletePages{{0}}}));
    ASSERT_TRUE(files::save_tab(app, 0, false));
    // Give the watcher time to look at the file more than once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    for (double t = 1; std::chrono::steady_clock::now() < until; t += 0.01) {
        step(app, t);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(app.file_state.changed_on_disk.contains(id));
    EXPECT_EQ(app.engine.find(id)->undo.size(), 1u) << "a reload would have dropped the history";
}

// With flattening on, a save bakes the Fill & Sign items into the page as one undoable step, and
// a document without any saves without gaining that step.
TEST(FileActions, SavingFlattensFillAndSignItemsOnlyWhenTheDocumentHasSome) {
    FileWorkspace ws;
    App app;
    accept_written_bytes(app);
    app.settings.flatten_fill_sign = true;
    const fs::path path = ws.write_pdf("signed.pdf", {600});
    const std::uint64_t id = open_and_wait(app, path);
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::RotatePages{{0}, 90}}));
    ASSERT_TRUE(files::save_document(app, id, path, false)) << app.status_text.value_or("");
    EXPECT_EQ(app.engine.find(id)->undo.size(), 1u) << "nothing to flatten";

    engine::NewComment mark;
    mark.geometry = engine::comment_tool::Symbol{{100, 300, 120, 320}, 0};
    ASSERT_TRUE(apply_edit(app, engine::EditOp{engine::EditOp::AddComment{std::move(mark)}}));
    ASSERT_TRUE(files::save_document(app, id, path, false)) << app.status_text.value_or("");
    const engine::OpenDocument& saved = *app.engine.find(id);
    ASSERT_EQ(saved.undo.size(), 3u);
    EXPECT_EQ(saved.undo.back().label, "Flatten Fill & Sign");
    EXPECT_FALSE(annot::has_fill_sign_items(*saved.document));
    const std::string check = folionix::testing::command_output("qpdf --check '" + path.string() + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
}

}  // namespace
}  // namespace folionix::ui

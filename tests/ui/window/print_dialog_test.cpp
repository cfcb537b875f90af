// The Print dialog's window side: Label mode's printed areas drawn from the document, and the
// save picker that Save as PDF asks for and the copy it writes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "jobs/file_picker.hpp"
#include "jobs/scripted_picker.hpp"
#include "support/corpus.hpp"
#include "support/qpdf_check.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

// Reads the file whole and in binary, so no byte is translated on the way. A file that can't be
// opened gives an empty vector rather than an error, which is why the tests check the corpus
// before they call this.
std::vector<std::uint8_t> minimal_pdf() {
    std::ifstream in(folionix::testing::kCorpus / "structure/minimal.pdf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrintDialogLabels, ThePrintedAreaIsTheInkOfThePageAsShown) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto opened = engine::Engine::open(app.engine.open_options(), "minimal.pdf", std::nullopt,
                                       cos::make_buffer(minimal_pdf()), std::nullopt);
    ASSERT_TRUE(opened);
    // `doc` below refers to the document the engine holds under this id, so the app must outlive
    // every use of it.
    const std::uint64_t id = app.install_document(std::move(*opened));
    const engine::OpenDocument& doc = *app.engine.find(id);
    const dialogs::PrintDocumentFacts facts = dialogs::print_facts(doc);
    // Page numbers count from 0, so the request is for pages 1 and 6. The missing page is left out
    // of the result rather than returned with an empty area, hence one entry for two requests.
    const auto found = dialogs::find_label_areas(app.engine, doc, facts.sizes, {0, 5});
    // The one word "Potato" (pdftotext -bbox: x 72–141.4, y 715–737.2 from the bottom) with its
    // margin; page 6 does not exist.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, 0u);
    const print::Rect area = found[0].second.rect;
    // Each side gets a window a few points wide, since the margin and the drawn ink move the edge
    // slightly: the word starts at x 72, so 68 to 75 passes, and it ends at 141.4, so 138 to 145
    // passes.
    EXPECT_GT(area.x0, 68);
    EXPECT_LT(area.x0, 75);
    EXPECT_GT(area.x1, 138);
    EXPECT_LT(area.x1, 145);
    EXPECT_GT(area.y0, 711);
    EXPECT_LT(area.y1, 741);
    // The two checks on y only keep the area inside 711 to 741, which a flat or upside-down
    // rectangle could also meet. This one demands a real height, of the word's 22 points or so.
    EXPECT_GT(area.y1 - area.y0, 10);
    EXPECT_FALSE(found[0].second.turn_clockwise);

    // Label mode finds them for the job's pages, once per page list.
    app.printing.dialog.mode = print_ui::PrintMode::Label;
    // The refresh takes its page list from the dialog's job, here page 0 alone. Its areas must
    // equal those found above, as the nonexistent page added nothing there.
    dialogs::refresh_label_areas(app.printing.dialog, app.engine, doc, facts);
    EXPECT_EQ(app.printing.dialog.label_pages, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(app.printing.dialog.label_areas, found);
}

// Keeps the request it was shown and answers as if the user cancelled.
struct RecordingPicker final : jobs::FilePicker {
    jobs::DialogAnswer show(const jobs::DialogRequest& request, jobs::DialogControl&) override {
        // The request may arrive on another thread than the test's, so the name is written and
        // read under the same mutex.
        std::lock_guard lock(mutex);
        file_name = request.file_name;
        // An empty list of paths is the answer for a cancelled picker, so the save ends here
        // without a file.
        return std::vector<std::filesystem::path>{};
    }
    std::mutex mutex;
    // Stays empty until a picker is shown, so comparing it with a name also fails when none ever
    // was.
    std::optional<std::string> file_name;
};

TEST(PrintDialogSave, SuggestsTheSheetsOwnNameAndStaysOpenWhileAnotherPickerIs) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto opened = engine::Engine::open(app.engine.open_options(), "minimal.pdf", std::nullopt,
                                       cos::make_buffer(minimal_pdf()), std::nullopt);
    ASSERT_TRUE(opened);
    app.install_document(std::move(*opened));
    auto picker = std::make_shared<RecordingPicker>();
    app.dialogs.picker = picker;
    app.printing.dialog.printer.clear();  // Save as PDF

    // Raising the flag by hand stands for a picker open elsewhere. The refused call must leave a
    // status text and return false; once the flag is lowered, the same call goes through.
    app.dialogs.busy->store(true);
    EXPECT_FALSE(print_ui::start_print(app)) << "the Print dialog stays open";
    EXPECT_EQ(app.status_text, "Another file dialog is still open. Finish with it first.");

    app.dialogs.busy->store(false);
    EXPECT_TRUE(print_ui::start_print(app));
    // Waits at most about two seconds for the picker to finish. Running out of time is no failure
    // in itself: the name checked below decides.
    for (int i = 0; i < 400 && app.dialogs.busy->load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(picker->mutex);
    EXPECT_EQ(picker->file_name, "minimal (print).pdf");
}

// Save as PDF imposes every page, which takes seconds on a long document: it runs off the window
// thread under the saving card, and a cancel writes nothing.
TEST(PrintDialogSave, TheCopyIsMadeOffTheWindowThreadAndACancelWritesNothing) {
    FOLIONIX_REQUIRE_CORPUS();
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's directory, and
    // the removal clears what an earlier process with the same id left.
    const fs::path dir =
        fs::temp_directory_path() / ("folionix-print-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path answers = dir / "answers.txt";
    const fs::path cancelled = dir / "cancelled.pdf", saved = dir / "saved.pdf";
    // One answer per line, in the order of the cases below: the cancelled save first, then the
    // completed one. The temporary stream closes at the end of the statement, so the file is
    // complete before the picker is made from it.
    std::ofstream(answers) << cancelled.string() << "\n" << saved.string() << "\n";
    App app;
    auto opened = engine::Engine::open(app.engine.open_options(), "minimal.pdf", std::nullopt,
                                       cos::make_buffer(minimal_pdf()), std::nullopt);
    ASSERT_TRUE(opened);
    app.install_document(std::move(*opened));
    app.dialogs.picker = std::make_shared<jobs::ScriptedPicker>(answers);
    app.printing.dialog.printer.clear();  // Save as PDF

    struct Case {
        bool cancel;
        fs::path file;
        std::string status;
    };
    for (const Case& c : {Case{true, cancelled, "Saving was cancelled; nothing was written."},
                          Case{false, saved, "Saved the print-ready PDF to " + saved.string()}}) {
        std::optional<std::thread::id> worked_on;
        std::string shown;
        // Stands in for the window's waiting card: it notes the title and runs the work on a
        // thread of its own. Joining before it returns keeps `progress` and `work` alive for as
        // long as the thread uses them.
        app.run_waiting = [&](const WaitCard& card, std::function<void(WaitProgress&)> work) {
            shown = card.title;
            WaitProgress progress;
            // Set before the work starts, so the cancel is there from its first step and the
            // result doesn't depend on timing.
            progress.stop = c.cancel;
            std::thread([&] {
                worked_on = std::this_thread::get_id();
                work(progress);
            }).join();
        };
        app.status_text.reset();
        ASSERT_TRUE(print_ui::start_print(app));
        // Starting the save doesn't finish it: the frames run here carry it on until the expected
        // status appears. After 2000 frames, at least ten seconds, the loop gives up and the
        // comparison below reports the status reached.
        for (int i = 0; i < 2000 && app.status_text != c.status; ++i) {
            testing::step(app, 1 + i * 0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(app.status_text, c.status);
        EXPECT_EQ(shown, "Saving " + c.file.filename().string());
        EXPECT_NE(worked_on, std::this_thread::get_id());
        EXPECT_EQ(fs::exists(c.file), !c.cancel);
    }
    std::ifstream in(saved, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    EXPECT_TRUE(folionix::testing::qpdf_accepts_bytes(bytes));
    // Both cases share the directory, so the count also catches anything the cancelled save left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "the picker's answers and the saved copy, no temporary file";
    fs::remove_all(dir);
}

// The card over the window while print jobs run, each frame: the oldest job's sheet, never over
// a card the optimiser holds, and taken down only when the print jobs had filled it.
TEST(PrintProgressCard, FollowsTheOldestJobAndLeavesOtherCardsAlone) {
    using Progress = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Progress>> jobs;  // printer, progress; oldest first
        bool optimiser;                                      // the optimiser holds the card
        bool shown;                                          // the print jobs had filled it
        std::optional<std::string> label;                    // the card before the frame
        std::optional<std::string> expect_label;
        // Compared only when a label is expected; for a card that is taken down the value is
        // ignored.
        float expect_fraction;
        bool expect_shown;
    };
    // A progress pair is sheets sent, then sheets in all. The label names the sheet under way,
    // capped at the total: {0, 4} reads "sheet 1 of 4" with fraction 0, and {4, 4} reads "sheet 4
    // of 4" with fraction 1, not "5 of 4". A total of 0 reads like no count at all. When the
    // optimiser holds the card, the print jobs' flag drops but label and fraction stay.
    const std::vector<Case> cases = {
        {"no count yet", {{"Office", std::nullopt}}, false, false, std::nullopt,
         "Sending to Office…", 0, true},
        {"the older of two, first sheet", {{"Old", Progress{{0, 4}}}, {"New", std::nullopt}}, false,
         false, std::nullopt, "Sending sheet 1 of 4 to Old…", 0, true},
        {"every sheet sent", {{"Old", Progress{{4, 4}}}}, false, true, "Sending to Old…",
         "Sending sheet 4 of 4 to Old…", 1, true},
        {"no sheets counted", {{"Old", Progress{{0, 0}}}}, false, false, std::nullopt,
         "Sending to Old…", 0, true},
        {"the optimiser's card", {{"Office", std::nullopt}}, true, false, "Optimising…",
         "Optimising…", 0.5f, false},
        {"the optimiser took the card from a print job", {{"Office", std::nullopt}}, true, true,
         "Optimising…", "Optimising…", 0.5f, false},
        {"the last job ended", {}, false, true, "Sending to Old…", std::nullopt, 0.5f, false},
        {"a card the print jobs did not fill", {}, false, false, "Checking…", "Checking…", 0.5f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        std::vector<jobs::Sender<print_ui::PrintJobEvent>> senders;  // kept open: jobs still run
        for (const auto& [printer, progress] : c.jobs) {
            auto [sender, receiver] = jobs::make_channel<print_ui::PrintJobEvent>();
            senders.push_back(std::move(sender));
            app.printing.print_jobs.push_back(
                print_ui::PrintJob{progress, std::move(receiver), printer});
        }
        if (c.optimiser) app.progress_overlay.job = std::make_shared<panels::OptimizeShared>();
        app.progress_overlay.label = c.label;
        // Half is a value none of the print cases expects, so finding it afterwards shows that the
        // frame left the card alone.
        app.progress_overlay.fraction = 0.5f;
        app.print_progress_shown = c.shown;
        testing::step(app, 1);
        EXPECT_EQ(app.progress_overlay.label, c.expect_label);
        if (c.expect_label) {
            EXPECT_FLOAT_EQ(app.progress_overlay.fraction, c.expect_fraction);
        }
        EXPECT_EQ(app.print_progress_shown, c.expect_shown);
        // The channels are open but carry no event, so the frame must keep every job, even one
        // whose sheets are all sent.
        EXPECT_EQ(app.printing.print_jobs.size(), c.jobs.size());
    }
}

}  // namespace
}  // namespace folionix::ui

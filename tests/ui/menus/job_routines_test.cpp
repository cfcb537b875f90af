// The print job's progress report, posted from the job's thread to the interface.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <filesystem>
#include <fstream>

#include "support/temp_path.hpp"
#include "ui/jobs/print_progress.hpp"
#include "ui/print/print_job.hpp"

namespace folionix::ui {
namespace {

// Stands in for the window and counts the frames asked for. The counter is atomic because
// request_repaint is called on the job's thread while the object belongs to the test's thread.
struct CountedRepaints : jobs::RepaintTarget {
    std::atomic<int> asked = 0;
    void request_repaint() override { ++asked; }
};

TEST(PrintProgress, PostsEachSheetAndAsksForAFrameEvenWhenNobodyListens) {
    auto repaint = std::make_shared<CountedRepaints>();
    auto [sender, receiver] = jobs::make_channel<print_ui::PrintJobEvent>();
    // The lambda holds references to locals of the test, so the thread is joined in the same
    // statement. After the join all three reports are already queued, and try_recv below needs no
    // waiting.
    std::thread([&sender, &repaint] {
        for (std::uint64_t sheet = 1; sheet <= 3; ++sheet) {
            print_ui::print_progress(sender, repaint, sheet, 3);
        }
    }).join();
    // Reports are queued rather than overwritten: three sends give three events, read back in the
    // order they were sent.
    for (std::uint64_t sheet = 1; sheet <= 3; ++sheet) {
        auto got = receiver.try_recv();
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, print_ui::PrintJobEvent::progress(sheet, 3));
    }
    EXPECT_EQ(repaint->asked, 3);

    // The dialog closed meanwhile: the report is dropped and the job goes on; no repaint target
    // (during start-up) is no failure either.
    { auto gone = std::move(receiver); }
    // The receiver was moved into a local that died at its closing brace, so this report has no
    // listener. The frame is still asked for, which takes the count from 3 to 4; the next call has
    // a null target and adds nothing.
    print_ui::print_progress(sender, repaint, 4, 4);
    print_ui::print_progress(sender, nullptr, 4, 4);
    EXPECT_EQ(repaint->asked, 4);
}

TEST(PrintJobWorker, PostsProgressThenTheEnd) {
    auto repaint = std::make_shared<CountedRepaints>();
    // Runs one whole job on its own thread with the given result and returns the outcome the
    // interface would see. The repaint counter is shared between runs, so its total covers both.
    const auto run = [&](std::expected<std::string, std::string> result) {
        auto [sender, receiver] = jobs::make_channel<print_ui::PrintJobEvent>();
        // Plays the printer: checks that the bytes and the title arrive unchanged, reports twice
        // and hands back the result. It refers to the parameter of run, which is still alive
        // because the worker is joined before run returns.
        const print_ui::PrintOperation print =
            [&](const std::vector<std::uint8_t>& bytes, const tolvo_print::PrintOptions& options,
                const tolvo_print::ProgressCallback& progress) {
                EXPECT_EQ(bytes.size(), 3u);
                EXPECT_EQ(options.title, "Report");
                progress({0, 2});
                progress({2, 2});
                return result;
            };
        tolvo_print::PrintOptions options;
        options.title = "Report";
        // std::thread keeps its own copies of the arguments; the sender is moved in, so the worker
        // holds the sending end.
        std::thread(print_ui::print_job_worker, std::move(sender), print,
                    std::vector<std::uint8_t>{1, 2, 3}, options, repaint)
            .join();
        print_ui::PrintJob job{std::nullopt, std::move(receiver), "Office"};
        std::vector<print_ui::PrintOutcome> outcomes;
        // One poll takes everything queued: both progress events and the end. It answers false
        // because the end has arrived, and adds the outcome to the list.
        EXPECT_FALSE(print_ui::poll_print_job(job, outcomes));
        EXPECT_EQ(job.progress, (std::pair<std::uint64_t, std::uint64_t>{2, 2}))
            << "the last progress of the frame stays";
        EXPECT_EQ(outcomes.size(), 1u);
        // An EXPECT does not stop the function, so an empty list is handled here instead of being
        // indexed. ASSERT is no choice in a lambda that returns a value.
        return outcomes.empty() ? print_ui::PrintOutcome{} : outcomes[0];
    };
    EXPECT_EQ(run("spooled 2 sheet(s)"), (print_ui::PrintOutcome{"Office", true, "spooled 2 sheet(s)"}));
    EXPECT_EQ(run(std::unexpected(std::string("there are no pages to print"))),
              (print_ui::PrintOutcome{"Office", false, "there are no pages to print"}));
    // Two runs, each with two progress reports and one end: 2 * 3 = 6. The failed job asks for its
    // last frame just like the successful one.
    EXPECT_EQ(repaint->asked, 6) << "each progress and each end asks for a frame";
}

TEST(PrintJobProgress, NamesTheSheetBeingSentWithinItsCount) {
    using Progress = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    // The pair is sheets done and sheet count, and the text names the one after those done, capped
    // at the count: {1, 4} reads sheet 2 at 1/4 = 0.25, {7, 4} stays at sheet 4 and 1. A zero
    // count names no sheet and gives 0. With UINT64_MAX done, adding one before capping would wrap
    // to 0.
    const struct {
        Progress progress;
        const char* text;
        float fraction;
    } cases[] = {
        {std::nullopt, "Sending to Office…", 0},
        {Progress{{0, 0}}, "Sending to Office…", 0},
        {Progress{{0, 4}}, "Sending sheet 1 of 4 to Office…", 0},
        {Progress{{1, 4}}, "Sending sheet 2 of 4 to Office…", 0.25f},
        {Progress{{4, 4}}, "Sending sheet 4 of 4 to Office…", 1},
        {Progress{{7, 4}}, "Sending sheet 4 of 4 to Office…", 1},
        {Progress{{UINT64_MAX, UINT64_MAX}},
         "Sending sheet 18446744073709551615 of 18446744073709551615 to Office…", 1},
    };
    for (const auto& c : cases) {
        auto [sender, receiver] = jobs::make_channel<print_ui::PrintJobEvent>();
        const print_ui::PrintJob job{c.progress, std::move(receiver), "Office"};
        EXPECT_EQ(print_ui::sending_progress(job), (print_ui::SendingProgress{c.text, c.fraction}));
    }
}

TEST(PrintReadyPdf, SuggestsTheDocumentsNameWithoutItsPdfEndings) {
    // Lower-case .pdf endings go first, however many, and then .PDF: a.PDF.pdf.pdf shrinks to a.
    // Report.pdf.PDF does not end in .pdf at the start, so it loses .PDF and keeps the rest. The
    // mixed-case .Pdf is not taken as an ending.
    const struct {
        const char* document;
        const char* suggested;
    } cases[] = {
        {"Report.pdf", "Report (print).pdf"},
        {"Report.pdf.PDF", "Report.pdf (print).pdf"},
        {"Plan.PDF", "Plan (print).pdf"},
        {"notes.Pdf", "notes.Pdf (print).pdf"},
        {"a.PDF.pdf.pdf", "a (print).pdf"},
        {"scan", "scan (print).pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print_ui::print_ready_file_name(c.document), c.suggested) << c.document;
}

TEST(PrintReadyPdf, SavesOrSaysWhyNot) {
    const auto path = testing::unique_temp_path("print-ready-save.pdf");
    const std::vector<std::uint8_t> bytes = {'%', 'P', 'D', 'F', '-'};
    const auto [saved, status] = print_ui::save_print_ready_pdf(bytes, path.string());
    EXPECT_TRUE(saved);
    EXPECT_EQ(status, "Saved the print-ready PDF to " + path.string());
    // Takes the write permission off the file just saved, so the second save differs from the
    // first in nothing but that and must return false with the reason.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const auto [refused, why] = print_ui::save_print_ready_pdf(bytes, path.string());
    EXPECT_FALSE(refused);
    EXPECT_EQ(why, "Could not save: the file is read-only; save a copy with Save As");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::ui

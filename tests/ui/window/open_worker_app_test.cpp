#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "jobs/worker.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/window/page_view/preview_renderer.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

using testing::step;
namespace fs = std::filesystem;

const fs::path kCorpus = folionix::testing::kCorpus;

// Watches the open worker's thread: it can hold the thread before its loop starts, and tells
// when the thread has let go of everything it was given.
struct ThreadWatch {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool ended = false;

    void release() {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }
    bool wait_ended() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return ended; });
    }
};

std::unique_ptr<jobs::open_worker::Worker> watched_worker(std::shared_ptr<ThreadWatch> watch) {
    jobs::ThreadStarter starter = [watch](std::optional<std::string> name, jobs::Job job) {
        return jobs::start_worker(std::move(name), [watch, job = std::move(job)]() mutable {
            {
                std::unique_lock lock(watch->mutex);
                watch->changed.wait(lock, [&] { return !watch->held; });
            }
            job();
            job = nullptr;  // the worker's share of the queue goes here
            std::lock_guard lock(watch->mutex);
            watch->ended = true;
            watch->changed.notify_all();
        });
    };
    return std::make_unique<jobs::open_worker::Worker>(jobs::open_worker::RecoveryReader{},
                                                       std::move(starter));
}

// Frames until nothing is pending; the worker answers in its own time.
bool frames_until_settled(App& app) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (double t = 1; std::chrono::steady_clock::now() < deadline; t += 0.01) {
        step(app, t);
        if (app.opening.pending_opens.empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(OpenWorkerInApp, AnswersAreAppliedInRequestOrderWhateverTheirSize) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    auto wakes = std::make_shared<std::atomic<int>>(0);
    app.wake = [wakes] { ++*wakes; };
    // A large file first: the small ones behind it must not overtake it.
    app.open_path((kCorpus / "big/geotopo-117-pages.pdf").string());
    app.open_path((kCorpus / "structure/minimal.pdf").string());
    app.open_path((kCorpus / "structure/no-such-file.pdf").string());
    app.open_path((kCorpus / "encrypted/R3-user-view-owner-master.pdf").string());
    app.open_path((kCorpus / "structure/object-stream.pdf").string());
    ASSERT_EQ(app.opening.pending_opens.size(), 5u);
    EXPECT_EQ(app.opening.pending_opens[0].request, 1u);
    EXPECT_EQ(app.opening.pending_opens[4].request, 5u);

    // The password prompt holds everything behind it, so answer it by dropping it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    double t = 1;
    while (!app.opening.pending_opens.empty() && std::chrono::steady_clock::now() < deadline) {
        step(app, t += 0.01);
        if (app.prompts.open_password_prompt) {
            EXPECT_EQ(app.tabs.size(), 2u);
            EXPECT_EQ(app.status_text, "Couldn't read no-such-file.pdf: No such file or directory");
            EXPECT_EQ(app.prompts.open_password_prompt->name, "R3-user-view-owner-master.pdf");
            // The bytes came back with the answer, so a retry needs no second read.
            ASSERT_TRUE(app.prompts.open_password_prompt->source);
            EXPECT_EQ(app.prompts.open_password_prompt->source->size(),
                      fs::file_size(kCorpus / "encrypted/R3-user-view-owner-master.pdf"));
            app.prompts.open_password_prompt.reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(app.opening.pending_opens.empty());
    ASSERT_EQ(app.tabs.size(), 3u);
    EXPECT_EQ(app.tab_title(0), "geotopo-117-pages.pdf");
    EXPECT_EQ(app.tab_title(1), "minimal.pdf");
    EXPECT_EQ(app.tab_title(2), "object-stream.pdf");
    EXPECT_EQ(app.engine.find(app.tabs[1].document_id)->path,
              (kCorpus / "structure/minimal.pdf").string());
    // Each answer woke the window.
    EXPECT_GE(wakes->load(), 1);
}

// Opens of one file queued before either finished (here by two spellings of its path, past the
// check made when an open is asked for) end in one tab: the later one brings the first to the
// front. A file open elsewhere keeps its tab.
TEST(OpenWorkerInApp, TwoOpensOfOneFileQueuedTogetherGiveOneTab) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    app.wake = [] {};
    app.open_path((kCorpus / "structure/minimal.pdf").string());
    app.open_path((kCorpus / "structure/object-stream.pdf").string());
    for (const fs::path& spelling :
         {kCorpus / "structure/minimal.pdf", kCorpus / "structure/../structure/./minimal.pdf"}) {
        OpenRequest request;
        request.submission.name = "minimal.pdf";
        request.submission.path_text = spelling.string();
        request.submission.source = jobs::open_worker::FromFile{spelling};
        ASSERT_TRUE(submit_open(app, std::move(request)));
    }
    ASSERT_EQ(app.opening.pending_opens.size(), 4u);
    ASSERT_TRUE(frames_until_settled(app));
    ASSERT_EQ(app.tabs.size(), 2u);
    EXPECT_EQ(app.tab_title(0), "minimal.pdf");
    EXPECT_EQ(app.tab_title(1), "object-stream.pdf");
    EXPECT_EQ(app.active_tab, 0u);
}

TEST(OpenWorkerInApp, SeventeenthWaitingOpenIsRefusedAndTheFirstSixteenStillOpen) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    app.wake = [] {};  // a window to wake: opens go through the worker
    auto watch = std::make_shared<ThreadWatch>();
    watch->held = true;
    app.opening.open_worker = watched_worker(watch);
    // Seventeen different files, so that each is a request of its own.
    const fs::path folder =
        fs::temp_directory_path() / ("folionix-open-queue-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int i = 0; i <= 16; ++i) {
        fs::copy_file(kCorpus / "structure/minimal.pdf", folder / fmt::format("q{}.pdf", i),
                      fs::copy_options::overwrite_existing);
    }
    for (int i = 0; i < 16; ++i)
        app.open_path((folder / fmt::format("q{}.pdf", i)).string());
    ASSERT_EQ(app.opening.pending_opens.size(), 16u);
    EXPECT_FALSE(app.status_text);
    app.open_path((folder / "q16.pdf").string());
    EXPECT_EQ(app.status_text, "Couldn't open q16.pdf: too many documents are waiting to open");
    EXPECT_EQ(app.opening.pending_opens.size(), 16u);

    watch->release();
    ASSERT_TRUE(frames_until_settled(app));
    EXPECT_EQ(app.tabs.size(), 16u);
    EXPECT_EQ(app.tab_title(15), "q15.pdf");
    fs::remove_all(folder);
}

TEST(OpenWorkerInApp, ClosingTheAppDropsQueuedOpensAndTheWorkerEndsWithoutWakingIt) {
    auto watch = std::make_shared<ThreadWatch>();
    watch->held = true;
    auto wakes = std::make_shared<std::atomic<int>>(0);
    {
        App app;
        app.wake = [wakes] { ++*wakes; };
        app.opening.open_worker = watched_worker(watch);
        for (const char* name : {"minimal.pdf", "object-stream.pdf", "gen1.pdf"}) {
            app.open_path((kCorpus / "structure" / name).string());
        }
        ASSERT_EQ(app.opening.pending_opens.size(), 3u);
    }
    watch->release();
    ASSERT_TRUE(watch->wait_ended());
    // None of the three was opened: an answer would have woken the (gone) window.
    EXPECT_EQ(wakes->load(), 0);
}

TEST(OpenWorkerInApp, ClosingTheAppWhileAnOpenIsInHandLetsTheWorkerFinishAlone) {
    auto watch = std::make_shared<ThreadWatch>();
    {
        App app;
        app.wake = [] {};  // a window to wake: opens go through the worker
        app.opening.open_worker = watched_worker(watch);
        app.open_path((kCorpus / "big/geotopo-117-pages.pdf").string());
        app.open_path((kCorpus / "structure/minimal.pdf").string());
        // Give the worker time to take the first request before the application goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(watch->wait_ended());
}

TEST(OpenWorkerInApp, DroppedBytesGoToTheWorkerOnlyWhenAWindowCanBeWoken) {
    for (const bool window : {false, true}) {
        App app;
        if (window)
            app.wake = [] {};
        FrameInput input;
        input.time = 1;
        input.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        WindowCommands commands;
        app.update(input, commands);
        EXPECT_EQ(app.opening.pending_opens.size(), window ? 1u : 0u) << window;
        EXPECT_EQ(app.opening.open_worker->exists(), window);
        ASSERT_TRUE(frames_until_settled(app));
        ASSERT_EQ(app.tabs.size(), 1u) << window;
        EXPECT_EQ(app.tab_title(0), "dropped.pdf");
    }
}

TEST(OpenWorkerInApp, TheParseBegunBesideTheOpenWaitsInTheTabForItsFirstRenderer) {
    FOLIONIX_REQUIRE_CORPUS();
    App app;
    jobs::open_worker::Shared worker({});
    worker.set_early_engine(render::mupdf::mupdf_engine());
    auto [sender, receiver] = jobs::make_channel<OpenReply>();
    const fs::path file = kCorpus / "structure/minimal.pdf";
    jobs::open_worker::Request request{app.engine.open_options(), std::move(sender),
                                       "minimal.pdf", file.string(), std::nullopt,
                                       jobs::open_worker::FromFile{file}, 1};
    OpenReply reply = jobs::open_worker::handle(worker, request);
    ASSERT_TRUE(reply.early_parse);
    PendingOpen open(std::move(receiver));
    open.name = "minimal.pdf";
    files::apply_open_reply(app, open, reply);
    ASSERT_EQ(app.tabs.size(), 1u);
    EXPECT_TRUE(canvas::tab_view_for(app, 0).early_parse);

    // What the tab's first drawn frame does.
    canvas::TabView& view = canvas::tab_view_for(app, 0);
    ASSERT_TRUE(canvas::refresh_renderer(view, *app.engine.find(app.tabs[0].document_id),
                                         canvas::document_renderer));
    EXPECT_TRUE(view.renderer);
    EXPECT_FALSE(view.early_parse) << "the renderer has it now";
}

TEST(OpenWorkerInApp, AnAppThatNeverOpenedInTheBackgroundStartsNoWorker) {
    App app;
    step(app, 1);
    EXPECT_FALSE(app.opening.open_worker->exists());
}

}  // namespace
}  // namespace folionix::ui

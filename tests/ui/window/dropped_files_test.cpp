#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ui/window/frame_support.hpp"

namespace folionix::ui {
namespace {

// Drops onto the organise view of a document: the files wait for the delay, are read only then,
// and go in as pages one after the other.
TEST(DroppedFiles, FilesDroppedOnThePageGridAreReadAfterTheDropAndAFailureSparesTheRest) {
    // With a window to wake, a worker reads the files during the delay; without one they are
    // read at insertion. Either way nothing is read in the frame of the drop.
    for (const bool window : {false, true}) {
        App app;
        std::atomic<int> wakes = 0;
        if (window)
            app.wake = [&wakes] { ++wakes; };
        const std::uint64_t id = testing::add_modified_document(app);
        app.tabs[*app.active_tab].organize = true;
        const std::uint64_t pages_before = app.engine.find(id)->page_count();

        FrameInput input;
        input.time = 1;
        input.dropped.push_back({std::string("/nonexistent/folionix/missing.pdf"), std::nullopt});
        input.dropped.push_back({std::nullopt, testing::one_page_pdf()});
        WindowCommands commands;
        app.update(input, commands);
        ASSERT_TRUE(app.opening.pending_insert.has_value());
        EXPECT_EQ(app.opening.pending_insert->reading.has_value(), window);
        EXPECT_FALSE(app.status_text.has_value());

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (double t = 1 + drop_insert_delay;
             app.opening.pending_insert && std::chrono::steady_clock::now() < deadline; t += 0.01) {
            testing::step(app, t);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(app.opening.pending_insert.has_value()) << window;
        EXPECT_EQ(wakes.load() > 0, window);
        EXPECT_EQ(app.status_text, "Couldn't read missing.pdf: No such file or directory");
        const std::uint64_t pages_after = app.engine.find(id)->page_count();
        ASSERT_EQ(pages_after, pages_before + 1) << "the second file went in all the same";
        EXPECT_EQ(app.tabs[*app.active_tab].selection, (std::set<std::uint64_t>{pages_before}));
    }
}

}  // namespace
}  // namespace folionix::ui

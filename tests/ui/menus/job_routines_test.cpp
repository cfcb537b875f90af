// The print job's progress report, posted from the job's thread to the interface.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ui/jobs/print_progress.hpp"

namespace folionix::ui {
namespace {

struct CountedRepaints : jobs::RepaintTarget {
    std::atomic<int> asked = 0;
    void request_repaint() override { ++asked; }
};

TEST(PrintProgress, PostsEachSheetAndAsksForAFrameEvenWhenNobodyListens) {
    auto repaint = std::make_shared<CountedRepaints>();
    auto [sender, receiver] = jobs::make_channel<print_ui::PrintSheetProgress>();
    std::thread([&sender, &repaint] {
        for (std::uint64_t sheet = 1; sheet <= 3; ++sheet) {
            print_ui::print_progress(sender, repaint, sheet, 3);
        }
    }).join();
    for (std::uint64_t sheet = 1; sheet <= 3; ++sheet) {
        auto got = receiver.try_recv();
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, (print_ui::PrintSheetProgress{sheet, 3}));
    }
    EXPECT_EQ(repaint->asked, 3);

    // The dialog closed meanwhile: the report is dropped and the job goes on; no repaint target
    // (during start-up) is no failure either.
    { auto gone = std::move(receiver); }
    print_ui::print_progress(sender, repaint, 4, 4);
    print_ui::print_progress(sender, nullptr, 4, 4);
    EXPECT_EQ(repaint->asked, 4);
}

}  // namespace
}  // namespace folionix::ui

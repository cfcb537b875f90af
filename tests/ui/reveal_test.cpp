#include "ui/files/reveal.hpp"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace folionix::ui::files {
namespace {

TEST(RevealFile, TheUriCarriesEveryPathSafelyWithoutQuoting) {
    EXPECT_EQ(file_uri("/home/ana/a.pdf"), "file:///home/ana/a.pdf");
    // Quotes, spaces and brackets would end the file manager's argument text early.
    EXPECT_EQ(file_uri("/tmp/say \"hi\" ['x'].pdf"),
              "file:///tmp/say%20%22hi%22%20%5B%27x%27%5D.pdf");
    EXPECT_EQ(file_uri("/tmp/é.pdf"), "file:///tmp/%C3%A9.pdf");
}

TEST(RevealFile, TriesTheFileManagerThenOpensTheFolderAndReportsOnlyAFailureToStart) {
    std::vector<std::vector<std::string>> seen;
    const auto started = reveal_in_file_manager("/tmp/docs/a b.pdf", [&](auto commands) {
        seen = commands;
        return true;
    });
    EXPECT_TRUE(started.has_value());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].front(), "gdbus");
    EXPECT_EQ(seen[0][9], "['file:///tmp/docs/a%20b.pdf']");
    EXPECT_EQ(seen[1], (std::vector<std::string>{"xdg-open", "/tmp/docs"}));

    const auto failed = reveal_in_file_manager("/tmp/a.pdf", [](auto) { return false; });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "Could not reveal the file in the system file manager");
}

std::atomic<int> wakes{0};
void count_wake() noexcept { ++wakes; }

// The programs run after the frame that asked; when all of them fail the window is woken and
// the failure is there to take once.
TEST(RevealFile, ProgramsThatAllFailLeaveTheFailureForTheNextFrame) {
    (void)take_reveal_failure();
    wakes = 0;
    ASSERT_TRUE(start_detached({{"false"}, {"false"}}, count_wake));
    for (int i = 0; i < 500 && wakes == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(wakes, 1);
    EXPECT_TRUE(take_reveal_failure());
    EXPECT_FALSE(take_reveal_failure());

    // One program showing the file is no failure.
    ASSERT_TRUE(start_detached({{"false"}, {"true"}}, count_wake));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(take_reveal_failure());
}

}  // namespace
}  // namespace folionix::ui::files

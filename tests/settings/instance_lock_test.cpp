/*
 * Checks how a running instance claims a recovery folder by holding an exclusive lock on a file of
 * its own. The tests make claims through InstanceClaim::make() and probe them from outside with a
 * second open of the same file. They cover two claims side by side, names that are already held,
 * and a path that can't be a folder. Warnings gather in a list shared between tests, so the
 * fixture empties it before each one.
 */
#include "settings/instance_lock.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "settings/warning_log.hpp"

using namespace folionix;
using namespace folionix::settings::recovery;
namespace fs = std::filesystem;
using folionix::settings::testing::warnings;

namespace {

// True when some other open file holds an exclusive lock on the file.
bool locked_elsewhere(const fs::path& path) {
    // An flock lock belongs to the open file, not to the process, so this fresh open conflicts
    // with a lock held by the same process. There is no O_CREAT: a missing file answers false and
    // stays missing.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes a held lock fail at once instead of waiting. If the lock is won here, closing
    // the descriptor gives it back.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace

class InstanceLock : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, even when several test
        // processes run at once.
        root_ = fs::temp_directory_path() /
                ("folionix-lock-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root_);
        warnings().lines.clear();
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(InstanceLock, TwoHoldersEachLockTheirOwnFileAndSeeTheOtherAlive) {
    const fs::path dir = root_ / "a" / "b" / "Recovery";  // parents made as well
    auto first = InstanceClaim::make(dir);
    auto second = InstanceClaim::make(dir);
    ASSERT_TRUE(first && second);
    const std::string prefix = "instance-" + std::to_string(::getpid()) + "-";
    EXPECT_TRUE(first->name().starts_with(prefix) && first->name().ends_with(".lock"));
    EXPECT_NE(first->name(), second->name());
    EXPECT_TRUE(locked_elsewhere(first->path()));
    EXPECT_TRUE(locked_elsewhere(second->path()));
    // Each one's snapshots are withheld from the other while it lives.
    EXPECT_FALSE(may_offer(dir, second.get(), first->name()));
    EXPECT_FALSE(may_offer(dir, first.get(), second->name()));

    // Copied first, because the claim is gone after the reset.
    const fs::path path = first->path();
    first.reset();  // an orderly end unlocks and removes the file
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(warnings().lines.empty());
}

TEST_F(InstanceLock, AFileHeldByAnotherInstanceIsLeftInPlace) {
    const fs::path dir = root_ / "Recovery";
    fs::create_directories(dir);
    // Another instance in another process space that happens to use this process id: hold
    // every name this process could pick next.
    std::vector<int> held;
    // Names end in a running number, so numbers 0 to 255 are taken in advance. The descriptors
    // stay open in held, as closing one would release its lock.
    for (int n = 0; n < 256; ++n) {
        const auto path =
            dir / ("instance-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".lock");
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        held.push_back(fd);
    }
    EXPECT_EQ(InstanceClaim::make(dir), nullptr);
    EXPECT_EQ(warnings().lines,
              std::vector<std::string>{"recovery folder " + dir.string() +
                                       " can't be claimed: held by another instance"});
    // Still 256 entries: the failed claim neither removed a held file nor left a new one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 256);
    for (int fd : held)
        ::close(fd);
}

TEST_F(InstanceLock, AFolderPathNamingAPlainFileGivesNoLock) {
    fs::create_directories(root_);
    // A plain file stands where the folder should go, so creating the folder fails.
    std::ofstream(root_ / "Recovery") << "x";
    EXPECT_EQ(InstanceClaim::make(root_ / "Recovery"), nullptr);
    ASSERT_EQ(warnings().lines.size(), 1u);
    // The reason after the colon comes from the system and is left open.
    EXPECT_TRUE(warnings().lines[0].starts_with("recovery folder " + (root_ / "Recovery").string() +
                                                " can't be made: "));
}

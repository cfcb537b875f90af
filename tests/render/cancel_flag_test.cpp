#include <gtest/gtest.h>

#include "render/cancel_flag.hpp"

namespace folionix::render {
namespace {

TEST(CancelFlag, ReachesTheWordsWatchedWhileItIsSet) {
    CancelFlag flag;
    int early = 0, later = 0, gone = 0;
    { const auto g = CancelFlag::watch(&flag, &gone); }
    const auto a = CancelFlag::watch(&flag, &early);
    EXPECT_EQ(early, 0);
    flag.store(true);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(gone, 0);  // its watch ended before the flag was set
    const auto b = CancelFlag::watch(&flag, &later);
    EXPECT_EQ(later, 1);  // a flag already set raises the word at once
    EXPECT_TRUE(flag.load());

    int unwatched = 0;
    const auto none = CancelFlag::watch(nullptr, &unwatched);
    EXPECT_EQ(unwatched, 0);
}

}  // namespace
}  // namespace folionix::render

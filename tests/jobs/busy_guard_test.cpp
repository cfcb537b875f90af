#include "jobs/busy_guard.hpp"

#include <gtest/gtest.h>

namespace folionix::jobs {
namespace {

class CountingRepaint : public RepaintTarget {
public:
    void request_repaint() override { ++count; }
    int count = 0;
};

TEST(BusyFlag, SecondDialogIsRefusedUntilTheFirstIsDrained) {
    BusyFlag flag = make_busy_flag();
    EXPECT_TRUE(try_mark_busy(flag));
    EXPECT_FALSE(try_mark_busy(flag));
    clear_busy(flag);  // the frame that drains the (possibly empty) outcome
    EXPECT_TRUE(try_mark_busy(flag));
}

TEST(BusyGuard, ReleaseClearsOnlyWhenArmed) {
    struct Case {
        bool disarm;
        bool with_ctx;
        bool flag_after;
        int repaints;
    };
    for (Case c : {Case{false, true, false, 1}, Case{false, false, false, 0},
                   Case{true, true, true, 0}}) {
        BusyFlag flag = make_busy_flag();
        ASSERT_TRUE(try_mark_busy(flag));
        auto ctx = std::make_shared<CountingRepaint>();
        {
            BusyGuard guard(flag, c.with_ctx ? ctx : nullptr);
            if (c.disarm) {
                guard.disarm();
            }
        }
        EXPECT_EQ(flag->load(), c.flag_after) << c.disarm << c.with_ctx;
        EXPECT_EQ(ctx->count, c.repaints) << c.disarm << c.with_ctx;
        EXPECT_EQ(ctx.use_count(), 1) << "the guard must release the context";
    }
}

TEST(BusyGuard, MovedGuardReleasesOnce) {
    BusyFlag flag = make_busy_flag();
    ASSERT_TRUE(try_mark_busy(flag));
    auto ctx = std::make_shared<CountingRepaint>();
    {
        BusyGuard first(flag, ctx);
        BusyGuard second(std::move(first));
        EXPECT_TRUE(flag->load());
    }
    EXPECT_FALSE(flag->load());
    EXPECT_EQ(ctx->count, 1);
}

}  // namespace
}  // namespace folionix::jobs

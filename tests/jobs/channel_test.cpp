#include "jobs/channel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "jobs/shared_slot.hpp"

namespace folionix::jobs {
namespace {

TEST(Channel, DeliversInOrderThenReportsDisconnectedWhenSendersAreGone) {
    auto [tx, rx] = make_channel<int>();
    EXPECT_EQ(rx.try_recv().error(), RecvError::Empty);
    {
        Sender<int> second = tx;
        EXPECT_TRUE(tx.send(1));
        EXPECT_TRUE(second.send(2));
        auto gone = std::move(tx);
    }
    // Messages sent before the last sender went are still delivered first.
    EXPECT_EQ(rx.try_recv().value(), 1);
    EXPECT_EQ(rx.try_recv().value(), 2);
    EXPECT_EQ(rx.try_recv().error(), RecvError::Disconnected);
}

TEST(Channel, SendAfterReceiverDroppedIsRefused) {
    auto [tx, rx] = make_channel<std::string>();
    { auto gone = std::move(rx); }
    EXPECT_FALSE(tx.send("late"));
}

TEST(SharedSlot, NewerValueReplacesUntakenOne) {
    SharedSlot<int> slot;
    SharedSlot<int> worker_side = slot;
    EXPECT_FALSE(slot.take().has_value());
    worker_side.store(1);
    worker_side.store(2);
    EXPECT_EQ(slot.take(), 2);
    EXPECT_FALSE(slot.take().has_value());
}

}  // namespace
}  // namespace folionix::jobs

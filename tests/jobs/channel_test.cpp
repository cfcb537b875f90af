#include "jobs/channel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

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

TEST(Channel, BlockingReceiveWakesForAValueTimesOutAndSeesTheLastSenderGo) {
    using namespace std::chrono_literals;
    auto [tx, rx] = make_channel<int>();
    EXPECT_EQ(rx.recv_until(std::chrono::steady_clock::now() + 5ms).error(), RecvError::Empty);
    std::thread producer([tx = std::move(tx)]() mutable {
        std::this_thread::sleep_for(10ms);
        tx.send(7);
    });
    EXPECT_EQ(rx.recv_until(std::nullopt).value(), 7);
    producer.join();
    EXPECT_EQ(rx.recv_until(std::nullopt).error(), RecvError::Disconnected);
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

#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace folionix::render {

// A channel of capacity 1 carrying empty messages: a pending message already tells the worker
// to look for work, so a second send is dropped. Disconnecting ends a waiting receiver.
class WakeChannel {
public:
    enum class Received { Message, Empty, Disconnected };

    void send() {
        {
            std::lock_guard lock(mutex_);
            if (disconnected_) return;
            pending_ = true;
        }
        cv_.notify_one();
    }
    void disconnect() {
        {
            std::lock_guard lock(mutex_);
            disconnected_ = true;
        }
        cv_.notify_all();
    }
    // Blocks until a message arrives or the channel is disconnected.
    Received wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return pending_ || disconnected_; });
        return take_locked();
    }
    Received try_receive() {
        std::lock_guard lock(mutex_);
        return take_locked();
    }

private:
    Received take_locked() {
        if (pending_) {
            pending_ = false;
            return Received::Message;
        }
        return disconnected_ ? Received::Disconnected : Received::Empty;
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    bool pending_ = false;
    bool disconnected_ = false;
};

}  // namespace folionix::render

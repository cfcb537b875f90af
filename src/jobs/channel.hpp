#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace folionix::jobs {

// Why a non-blocking receive gave nothing.
enum class RecvError : unsigned char {
    Empty,         // nothing yet, senders remain
    Disconnected,  // nothing left and every sender is gone
};

namespace detail {

template <typename T>
struct ChannelState {
    std::mutex mutex;
    // Wakes a receiver blocked in recv_until when a value arrives or the last sender goes.
    std::condition_variable changed;
    std::deque<T> queue;
    std::size_t senders = 1;
    bool receiver_alive = true;
};

}  // namespace detail

// Sending end of an unbounded multi-producer channel; copies are further producers. Sending never
// blocks.
template <typename T>
class Sender {
public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Sender(const Sender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            if (--state_->senders == 0) {
                state_->changed.notify_all();
            }
        }
    }

    // False when the receiver has been dropped: the value is discarded without any report.
    bool send(T value) {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_alive) {
            return false;
        }
        state_->queue.push_back(std::move(value));
        state_->changed.notify_all();
        return true;
    }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

// Receiving end; stays on the interface thread and is polled once per frame.
template <typename T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Receiver() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            // Values already sent are dropped with the receiver, not with the last sender.
            state_->queue.clear();
        }
    }

    std::expected<T, RecvError> try_recv() {
        std::lock_guard lock(state_->mutex);
        if (!state_->queue.empty()) {
            T value = std::move(state_->queue.front());
            state_->queue.pop_front();
            return value;
        }
        return std::unexpected(state_->senders == 0 ? RecvError::Disconnected : RecvError::Empty);
    }

    // Waits for a value until the deadline (none: as long as it takes); Empty when the deadline
    // passed first, Disconnected when every sender went with nothing left. For long-lived
    // workers that sleep on their channel, never for the interface thread.
    std::expected<T, RecvError> recv_until(
        std::optional<std::chrono::steady_clock::time_point> deadline) {
        std::unique_lock lock(state_->mutex);
        const auto ready = [&] { return !state_->queue.empty() || state_->senders == 0; };
        if (deadline) {
            state_->changed.wait_until(lock, *deadline, ready);
        } else {
            state_->changed.wait(lock, ready);
        }
        if (!state_->queue.empty()) {
            T value = std::move(state_->queue.front());
            state_->queue.pop_front();
            return value;
        }
        return std::unexpected(state_->senders == 0 ? RecvError::Disconnected : RecvError::Empty);
    }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace folionix::jobs

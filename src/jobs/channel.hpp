#pragma once

#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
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
            --state_->senders;
        }
    }

    // False when the receiver has been dropped: the value is discarded without any report.
    bool send(T value) {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_alive) {
            return false;
        }
        state_->queue.push_back(std::move(value));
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

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace folionix::jobs

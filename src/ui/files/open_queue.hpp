#pragma once

#include <condition_variable>
#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace folionix::ui::open_worker {

// At most this many documents wait for the open worker at once.
inline constexpr std::size_t max_pending_opens = 16;

// The queue between the interface thread and the open worker. Request is what the file actions
// hand over for one document.
template <typename Request>
class Shared {
public:
    using Notifier = std::shared_ptr<std::function<void()>>;

    explicit Shared(Notifier notifier = nullptr) : notifier_(std::move(notifier)) {}

    std::expected<void, std::string> submit(Request request) {
        std::lock_guard lock(mutex_);
        if (closed_) return std::unexpected(std::string("the document-open worker has stopped"));
        if (count_ == max_pending_opens) {
            return std::unexpected(std::string("too many documents are waiting to open"));
        }
        ring_[(start_ + count_) % max_pending_opens] = std::move(request);
        ++count_;
        ready_.notify_one();
        return {};
    }

    // The worker's wait: the next request, or nothing once the queue is closed.
    std::optional<Request> next() {
        std::unique_lock lock(mutex_);
        while (!closed_ && count_ == 0) ready_.wait(lock);
        if (closed_) return std::nullopt;
        Request request = std::move(*ring_[start_]);
        ring_[start_].reset();
        start_ = (start_ + 1) % max_pending_opens;
        --count_;
        return request;
    }

    // The notifier, while the queue is open, for the worker to wake the interface with.
    Notifier notifier() {
        std::lock_guard lock(mutex_);
        return notifier_;
    }

    // Closes for good in one critical section: the worker then sees either a request or the
    // close, never a request after it, and no notifier.
    void shutdown() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (std::size_t i = 0; i < count_; ++i) ring_[(start_ + i) % max_pending_opens].reset();
        start_ = 0;
        count_ = 0;
        notifier_.reset();
        ready_.notify_one();
    }

    std::size_t pending() {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<Request> ring_[max_pending_opens];
    std::size_t start_ = 0;
    std::size_t count_ = 0;
    Notifier notifier_;
    bool closed_ = false;
};

// The application state's share of the queue; dropping it shuts the queue down.
template <typename Request>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<Shared<Request>> shared) : shared_(std::move(shared)) {}
    Handle(Handle&&) noexcept = default;
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            release();
            shared_ = std::move(other.shared_);
        }
        return *this;
    }
    ~Handle() { release(); }

    Shared<Request>* get() const { return shared_.get(); }

private:
    void release() {
        if (shared_) {
            shared_->shutdown();
            shared_.reset();
        }
    }

    std::shared_ptr<Shared<Request>> shared_;
};

}  // namespace folionix::ui::open_worker

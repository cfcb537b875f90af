/*
 * Keeps the receiver and the maximum level in two process-wide atomics, so threads can log without
 * a lock. A record has to pass the maximum first and then the receiver's own `enabled`.
 */
#include "log/log.hpp"

#include <atomic>

namespace folionix::log {

namespace {

std::atomic<Logger*> installed{nullptr};
// Starts at Off, so even with a receiver installed nothing is logged until set_max_level raises
// it.
std::atomic<LevelFilter> maximum{LevelFilter::Off};

}  // namespace

bool set_logger(Logger* logger) {
    Logger* expected = nullptr;
    // The exchange succeeds only while the pointer is null, so of two threads installing at once
    // one wins and the other gets false. It also publishes the receiver's construction to threads
    // that load the pointer with acquire.
    return installed.compare_exchange_strong(expected, logger);
}

Logger* logger() { return installed.load(std::memory_order_acquire); }

// Relaxed order is enough since no other data depends on the level; another thread may apply the
// old one for a moment.
void set_max_level(LevelFilter filter) { maximum.store(filter, std::memory_order_relaxed); }

LevelFilter max_level() { return maximum.load(std::memory_order_relaxed); }

void write(Level level, std::string_view target, std::string_view message) {
    if (!passes(level, max_level())) {
        return;
    }
    Logger* receiver = logger();
    if (receiver != nullptr && receiver->enabled(level, target)) {
        receiver->log(Record{level, target, message});
    }
}

}  // namespace folionix::log

#pragma once

#include <cstdint>
#include <optional>

namespace folionix::cos {

// Loads nested deeper than this on one thread fail as a reference cycle.
inline constexpr std::size_t kMaxNestedLoads = 32;

// The object numbers being loaded on this thread, as a guard against reference cycles. Entering
// pushes a number for the lifetime of the guard; when the outermost load ends, the thread's
// /Length memo is emptied, so it never outlives one load nor mixes documents.
class LoadingGuard {
public:
    // Nothing when the number is already being loaded on this thread or the stack is full.
    static std::optional<LoadingGuard> enter(std::uint32_t number);

    LoadingGuard(LoadingGuard&& other) noexcept : active_(other.active_) { other.active_ = false; }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
    LoadingGuard& operator=(LoadingGuard&&) = delete;
    ~LoadingGuard();

private:
    LoadingGuard() = default;
    bool active_ = true;
};

// Whether a load is in progress on this thread.
bool load_in_progress();

// The /Length memo of the current outermost load.
std::optional<std::optional<std::int64_t>> memoized_length(std::uint32_t number);
void memoize_length(std::uint32_t number, std::optional<std::int64_t> value);

}  // namespace folionix::cos

/*
 * Keeps a per-thread stack of object numbers being loaded and a memo of lengths, which the last
 * guard to end empties.
 */
#include "cos/loading_stack.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace folionix::cos {

namespace {

thread_local std::vector<std::uint32_t> t_loading;
thread_local std::unordered_map<std::uint32_t, std::optional<std::int64_t>> t_length_memo;

}  // namespace

std::optional<LoadingGuard> LoadingGuard::enter(std::uint32_t number) {
    if (t_loading.size() >= kMaxNestedLoads ||
        std::find(t_loading.begin(), t_loading.end(), number) != t_loading.end()) {
        return std::nullopt;
    }
    t_loading.push_back(number);
    return LoadingGuard();
}

LoadingGuard::~LoadingGuard() {
    // A guard that was moved from must not pop, or handing the guard out of enter would already
    // remove its number.
    if (!active_) {
        return;
    }
    // This removes the newest number, whichever guard runs it, so guards must end in the reverse
    // order of entering.
    t_loading.pop_back();
    if (t_loading.empty()) {
        t_length_memo.clear();
    }
}

bool load_in_progress() {
    return !t_loading.empty();
}

// An outer nothing means no entry; an inner nothing is a stored answer that the length has no
// value.
std::optional<std::optional<std::int64_t>> memoized_length(std::uint32_t number) {
    auto it = t_length_memo.find(number);
    if (it == t_length_memo.end()) {
        return std::nullopt;
    }
    return it->second;
}

void memoize_length(std::uint32_t number, std::optional<std::int64_t> value) {
    t_length_memo.insert_or_assign(number, value);
}

}  // namespace folionix::cos

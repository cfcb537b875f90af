#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/page_job.hpp"
#include "render/render_result.hpp"
#include "render/render_settings.hpp"

namespace folionix::render {

using ValidityFlags = std::vector<SharedFlag>;

struct ResultEntry {
    RenderResult result;
    ValidityFlags flags;
    std::uint64_t size = 0;
};

inline bool all_valid(const ValidityFlags& flags) {
    for (const SharedFlag& f : flags) {
        if (!f->load()) return false;
    }
    return true;
}

// The jobs a renderer still has to do, what the views want, what runs and what is finished.
// Every field is guarded by `mutex`.
struct RenderState {
    static constexpr std::uint64_t default_byte_budget = 33'554'432;
    static constexpr std::uint64_t default_entry_budget = 32;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PageJob> jobs;  // a stack: workers take from the end
    std::unordered_map<PageJob, std::uint64_t, PageJobHash> wanted;
    std::unordered_set<PageJob, PageJobHash> in_progress;
    std::deque<ResultEntry> results;
    std::uint64_t bytes = 0;
    bool shut_down = false;
    std::uint64_t byte_budget = default_byte_budget;
    std::uint64_t entry_budget = default_entry_budget;

    std::optional<PageJob> pop_job();
    // Jobs still queued.
    std::size_t queued();
    // True when the job must not run (no longer wanted, or shut down).
    bool discard_if_unwanted(const PageJob& job);
    // True when the renderer was shut down and the worker must end.
    bool store_result(RenderResult result, ValidityFlags flags);
    void requeue(const PageJob& job);
    // Puts a job back in the queue where its rank in the wanted list belongs, so that a job
    // coming back does not go ahead of pages wanted more (the visible ones). Call with `mutex`
    // held.
    void requeue_locked(const PageJob& job);
    void clear_pending(const PageJob& job);
    // For good: empties the queue, the wanted jobs and the results, and wakes every waiter.
    void close();

    // Whether a queue holding `entries` entries and `bytes` bytes has room to start a job.
    bool has_room_locked() const {
        return results.size() < entry_budget && bytes < byte_budget;
    }
};

}  // namespace folionix::render

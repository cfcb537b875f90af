/*
 * Moves page jobs from the queue through a worker to the finished results, under one mutex. A
 * worker takes a job with pop_job(), may drop it through discard_if_unwanted(), and hands over its
 * result with store_result(), which waits while the result queue is full. The `wanted` map decides
 * throughout whether a job still matters, and `changed` wakes waiters when results or the queue
 * change.
 */
#include "render/render_state.hpp"

#include <algorithm>
#include <chrono>

namespace folionix::render {

namespace {

// How long a worker waits for room in a full queue before it looks again.
constexpr auto store_retry = std::chrono::milliseconds(25);

}  // namespace

std::optional<PageJob> RenderState::pop_job() {
    std::lock_guard lock(mutex);
    // No job starts while the results are at their budget, since its result would only have to
    // wait for room.
    if (shut_down || !has_room_locked() || jobs.empty()) return std::nullopt;
    PageJob job = jobs.back();
    jobs.pop_back();
    in_progress.insert(job);
    return job;
}

std::size_t RenderState::queued() {
    std::lock_guard lock(mutex);
    return jobs.size();
}

bool RenderState::discard_if_unwanted(const PageJob& job) {
    std::lock_guard lock(mutex);
    if (!shut_down && wanted.contains(job)) return false;
    in_progress.erase(job);
    return true;
}

// Takes the result by value and holds it while waiting. Shutdown, a job no longer wanted and a
// stale flag are tested again on each pass, so a waiting worker does not store outdated pixels.
bool RenderState::store_result(RenderResult result, ValidityFlags flags) {
    std::unique_lock lock(mutex);
    const std::uint64_t size = result.accounted_size();
    for (;;) {
        if (shut_down) {
            in_progress.erase(result.job);
            return true;
        }
        if (!wanted.contains(result.job)) {
            in_progress.erase(result.job);
            return false;
        }
        if (!all_valid(flags)) {
            requeue_locked(result.job);
            changed.notify_all();
            return false;
        }
        // An empty queue takes a result of any size; otherwise one larger than the whole budget
        // would wait forever. Testing bytes <= byte_budget first keeps the subtraction from
        // wrapping.
        if (results.size() < entry_budget &&
            (results.empty() || (bytes <= byte_budget && size <= byte_budget - bytes))) {
            in_progress.erase(result.job);
            bytes += size;
            results.push_back(ResultEntry{std::move(result), std::move(flags), size});
            changed.notify_all();
            return false;
        }
        // The wait is bounded because a validity flag can change without a notification.
        changed.wait_for(lock, store_retry);
    }
}

void RenderState::requeue(const PageJob& job) {
    {
        std::lock_guard lock(mutex);
        requeue_locked(job);
    }
    changed.notify_all();
}

void RenderState::requeue_locked(const PageJob& job) {
    // The queue runs from the least wanted to the most: the job goes before the first one
    // wanted more. One no longer wanted goes last in turn; its worker will drop it.
    const auto rank = wanted.find(job);
    // A lower rank is wanted more. With queued ranks 5, 3, 0, a job of rank 2 goes before the 0,
    // so the 0 is still taken first from the end.
    const auto before = rank == wanted.end()
                            ? jobs.begin()
                            : std::find_if(jobs.begin(), jobs.end(), [&](const PageJob& queued) {
                                  const auto other = wanted.find(queued);
                                  return other != wanted.end() && other->second < rank->second;
                              });
    jobs.insert(before, job);
}

void RenderState::clear_pending(const PageJob& job) {
    std::lock_guard lock(mutex);
    in_progress.erase(job);
}

void RenderState::close() {
    {
        std::lock_guard lock(mutex);
        shut_down = true;
        wanted.clear();
        jobs.clear();
        results.clear();
        // The byte count must fall together with the results it measures.
        bytes = 0;
    }
    changed.notify_all();
}

}  // namespace folionix::render

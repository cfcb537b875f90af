#pragma once

#include <exception>
#include <future>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "jobs/worker.hpp"

namespace folionix::jobs {

// The stack of a thread std::async would start: work moved off the window keeps the room it had.
inline constexpr std::size_t kBackgroundStackBytes = 0x800000;

// Runs `work` on a detached worker and gives the future of its result, which the caller looks
// at without waiting. Unlike std::async's, the last copy of this future never waits for the work
// when it is dropped: work the caller no longer wants ends on its worker and its result is
// dropped there, so dropping it never holds up the (window) thread that drops it. The work owns
// what it reads. When no thread can be started the work runs on the calling thread.
template <typename Work>
std::shared_future<std::invoke_result_t<Work&>> background_result(std::string name, Work work,
                                                                  Share share = Share::even) {
    using Value = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<std::promise<Value>>();
    auto held = std::make_shared<Work>(std::move(work));
    std::shared_future<Value> result = promise->get_future().share();
    const auto run = [](std::promise<Value>& to, Work& what) {
        try {
            to.set_value(what());
        } catch (...) {
            to.set_exception(std::current_exception());
        }
    };
    if (!start_worker(std::move(name), [promise, held, run] { run(*promise, *held); },
                      kBackgroundStackBytes, share))
        run(*promise, *held);
    return result;
}

}  // namespace folionix::jobs

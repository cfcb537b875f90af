#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "platform/error.hpp"

namespace folionix::jobs {

// A job closure owns everything it needs (copies or shared handles), never references into the
// application state, because it outlives the frame that started it.
using Job = std::move_only_function<void()>;

// How a worker shares the processor: `beside_window` for work started beside the user's typing,
// which gives way to the window's thread (platform/thread_priority.hpp).
enum class Share { even, beside_window };

// Reserved, not committed: the job only pays for the pages it touches.
inline constexpr std::size_t kWorkerStackBytes = 0x200000;

// Runs the job once on a detached thread of its own, named when a name is given (the name shows in
// log lines written from the thread). Results travel back through a channel, slot or queue the job
// holds, never through the thread. A job that throws is logged as an error with its thread's name
// and its closure is still destroyed, so guards and handles it owns are released.
// When the thread cannot be created, the job is destroyed unrun on the calling thread and the
// system's error is returned; the caller reports it in its own words.
// The worker is counted (platform/worker_registry.hpp): the end of the program waits for it.
std::expected<void, platform::Error> start_worker(std::optional<std::string> name, Job job,
                                                  std::size_t stack_bytes = kWorkerStackBytes,
                                                  Share share = Share::even);

// Like start_worker, for a thread that only waits on the system (a child process that may serve
// the clipboard long after the program) and touches nothing the end of the program destroys: it
// is not counted, so the program's end never waits for it.
std::expected<void, platform::Error> start_waiter(Job job);

}  // namespace folionix::jobs

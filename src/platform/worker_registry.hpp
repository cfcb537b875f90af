#pragma once

#include <chrono>
#include <utility>

namespace folionix::platform {

// Every detached worker of the program is counted here from before its thread starts until that
// thread has ended, its thread-local objects included. The end of the program waits for the count
// to fall to zero before the statics workers read (dictionaries, fonts, the render library's
// context, caches) are destroyed, and ends the process at once when it does not in time.
class WorkerPass {
  public:
    WorkerPass();
    WorkerPass(WorkerPass&& other) noexcept : held_(std::exchange(other.held_, false)) {}
    WorkerPass(const WorkerPass&) = delete;
    WorkerPass& operator=(const WorkerPass&) = delete;
    WorkerPass& operator=(WorkerPass&&) = delete;
    ~WorkerPass();

  private:
    friend void keep_until_thread_end(WorkerPass pass);
    bool held_;
};

// Called first on the worker's own thread: the worker stays counted until the thread ends, after
// the thread's own objects (a render context's clone, a name) are gone, since they too may read
// the statics.
void keep_until_thread_end(WorkerPass pass);

// `body` for a thread started by hand (std::thread): counted from now until that thread ends. A
// thread that cannot be started drops the body, and the count with it.
template <typename Body>
auto counted_worker(Body body) {
    return [pass = WorkerPass(), body = std::move(body)]() mutable {
        keep_until_thread_end(std::move(pass));
        body();
    };
}

// How many counted workers run now.
int running_workers();

// True once the program ends: work that can stop early (a page being prepared) stops.
bool workers_told_to_stop();

// Tells the workers to stop and waits until none runs or `bound` passes; true when none runs.
bool wait_for_workers(std::chrono::milliseconds bound);

// How long the end of a program waits for its workers. Under full load a paragraph's reading can
// take a second or two; what runs longer is left with the process.
inline constexpr std::chrono::milliseconds kWorkersLeaveWait{3000};

// Called at the end of a program, once its documents' data is safe: waits for the workers, and
// when one still runs ends the process here with `status` (output flushed), since destroying the
// statics under it would crash.
void leave_workers(int status, std::chrono::milliseconds bound = kWorkersLeaveWait);

}  // namespace folionix::platform

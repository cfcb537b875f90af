#include "platform/worker_registry.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "log/log.hpp"

namespace folionix::platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    std::atomic<bool> stopping{false};
};

// Never destroyed: a worker may still count itself out while the process ends.
Registry& registry() {
    static Registry* const shared = new Registry;
    return *shared;
}

void enter() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    ++r.running;
}

void leave() {
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        --r.running;
    }
    r.ended.notify_all();
}

// The passes a thread holds; its destructor runs among the thread's last, since the holder is
// made before the thread's other thread-local objects.
struct ThreadPasses {
    int held = 0;
    ~ThreadPasses() {
        for (; held > 0; --held) leave();
    }
};

thread_local ThreadPasses thread_passes;

}  // namespace

WorkerPass::WorkerPass() : held_(true) { enter(); }

WorkerPass::~WorkerPass() {
    if (held_) leave();
}

void keep_until_thread_end(WorkerPass pass) {
    if (!std::exchange(pass.held_, false)) return;
    ++thread_passes.held;
}

int running_workers() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.running;
}

bool workers_told_to_stop() { return registry().stopping.load(std::memory_order_relaxed); }

bool wait_for_workers(std::chrono::milliseconds bound) {
    Registry& r = registry();
    r.stopping.store(true);
    std::unique_lock lock(r.mutex);
    return r.ended.wait_for(lock, bound, [&] { return r.running == 0; });
}

void leave_workers(int status, std::chrono::milliseconds bound) {
    if (wait_for_workers(bound)) return;
    log::warn("platform", "{} workers still ran at the end; the process ends without them",
              running_workers());
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace folionix::platform

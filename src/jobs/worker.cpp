/*
 * Each job runs on a detached thread of its own. The two starters pack the job into a
 * heap-allocated Launch and pass it to launch_thread, which sets up the thread attributes and
 * gives the raw pointer to thread_entry. Ownership crosses over with that pointer once the thread
 * exists. A failed creation is returned to the caller, while a failure inside the job only reaches
 * the log.
 */
#include "jobs/worker.hpp"

#include <pthread.h>

#include <exception>
#include <memory>
#include <utility>

#include "log/log.hpp"
#include "platform/thread_name.hpp"
#include "platform/thread_priority.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::jobs {

namespace {

struct Launch {
    std::optional<std::string> name;
    Job job;
    std::optional<platform::WorkerPass> pass;
    Share share = Share::even;
    platform::BesideCaller beside;
};

// Catches whatever the job throws, because an exception leaving a thread's start function would
// terminate the whole process.
void run_job(Launch& launch) {
    try {
        launch.job();
    } catch (const std::exception& e) {
        log::error("jobs", "background job failed: {}", e.what());
    } catch (...) {
        log::error("jobs", "background job failed with an unknown error");
    }
}

void* thread_entry(void* raw) {
    std::unique_ptr<Launch> launch(static_cast<Launch*>(raw));
    if (launch->share == Share::beside_window) platform::give_way_to_window(launch->beside);
    if (launch->pass) platform::keep_until_thread_end(std::move(*launch->pass));
    if (launch->name) {
        // Set before the job runs, so that its log lines, including the failure lines above,
        // already carry the name.
        platform::set_current_thread_name(*launch->name);
    }
    run_job(*launch);
    // Destroying the closure here may itself throw (a guard's repaint); never let that end the
    // process from a thread nobody joins.
    try {
        launch.reset();
    } catch (...) {
        log::error("jobs", "releasing a background job failed");
    }
    return nullptr;
}

std::expected<void, platform::Error> launch_thread(std::unique_ptr<Launch> launch,
                                                   std::size_t stack_bytes) {
    pthread_attr_t attr;
    if (int rc = pthread_attr_init(&attr); rc != 0) {
        return std::unexpected(platform::Error::from_errno(rc));
    }
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (launch->share == Share::beside_window) launch->beside = platform::start_beside_caller(attr);
    int rc = pthread_attr_setstacksize(&attr, stack_bytes);
    pthread_t thread;
    if (rc == 0) {
        // Passes get() and not release(), so a failed creation leaves the closure owned here.
        // After a success the new thread may already have freed the Launch, so nothing may read
        // through `launch` from this point on.
        rc = pthread_create(&thread, &attr, thread_entry, launch.get());
    }
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // `launch` still owns the closure: it is released here, on the caller's thread.
        return std::unexpected(platform::Error::from_errno(rc));
    }
    launch.release();  // the thread owns it now
    return {};
}

}  // namespace

std::expected<void, platform::Error> start_worker(std::optional<std::string> name, Job job,
                                                  std::size_t stack_bytes, Share share) {
    return launch_thread(std::make_unique<Launch>(
                            Launch{std::move(name), std::move(job), platform::WorkerPass(), share, {}}),
                        stack_bytes);
}

std::expected<void, platform::Error> start_waiter(Job job) {
    return launch_thread(std::make_unique<Launch>(Launch{std::nullopt, std::move(job), {}, Share::even, {}}),
                        kWorkerStackBytes);
}

}  // namespace folionix::jobs

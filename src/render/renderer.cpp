/*
 * Runs a pool of detached worker threads that draw a document's pages, and hands their results to
 * the view by rank. sync_requests() replaces the list of wanted jobs and cancels work on others;
 * request() polls for an answer and, on the way, gives up jobs past the time limit and starts
 * replacement or extra workers. Workers share the queue in RenderState and their slots, stop flags
 * and parser in RenderShared, each under its own mutex. Where no thread could be started, or
 * inline mode was asked for, request() draws on the caller's thread. Where respawns_mutex is taken
 * together with the slot or worker mutexes, it is locked first.
 */
#include "render/renderer.hpp"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

#include <fmt/format.h>

#include "log/log.hpp"
#include "platform/worker_registry.hpp"

namespace folionix::render {

namespace {

constexpr std::size_t default_stack_size = 2 * 1024 * 1024;
constexpr const char* log_target = "folionix_render::raster";

// Stays empty on threads that were not started through run_worker_thread().
thread_local std::string worker_name;

// Stack size of worker threads: FOLIONIX_MIN_STACK in bytes when it is a decimal number.
std::size_t worker_stack_size() {
    // Read once per process; a later change of the variable has no effect.
    static const std::size_t size = [] {
        const char* v = std::getenv("FOLIONIX_MIN_STACK");
        if (v == nullptr || *v == '\0') return default_stack_size;
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(v, &end, 10);
        // strtoull would accept leading spaces and a sign, even turning "-1" into a huge number,
        // so the first character must be a digit. Trailing text such as "2M" also falls back to
        // the default.
        if (errno != 0 || *end != '\0' || *v < '0' || *v > '9') return default_stack_size;
        return static_cast<std::size_t>(n);
    }();
    return size;
}

// What a new thread needs to run, allocated on the heap because it must outlive the call that
// starts the thread.
struct ThreadStart {
    std::string name;
    std::function<void()> body;
    std::shared_ptr<std::atomic<bool>> finished;
    platform::WorkerPass pass;
};

extern "C" void* run_worker_thread(void* raw) {
    // The thread owns the record from here on and frees it when it returns.
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
    platform::keep_until_thread_end(std::move(start->pass));
    worker_name = start->name;
    // The kernel keeps 15 characters of a thread name; the full name stays in worker_name.
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    // An exception leaving a thread's entry function would end the whole process, so it is logged
    // and only this worker ends.
    try {
        start->body();
    } catch (...) {
        log::error(log_target, "internal error: {}", panic_message(std::current_exception()));
    }
    // Destroys what the body captured before the thread is reported finished, so whoever sees
    // `finished` set knows that the closure no longer holds the engine, bytes or shared state.
    start->body = nullptr;
    start->finished->store(true);
    return nullptr;
}

// Starts a detached thread; the error text when it cannot be started.
std::optional<std::string> start_thread(std::unique_ptr<ThreadStart> start) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // pthread_attr_setstacksize refuses sizes below PTHREAD_STACK_MIN, so a small configured value
    // is raised to it.
    int rc = pthread_attr_setstacksize(&attr, std::max<std::size_t>(worker_stack_size(),
                                                                    PTHREAD_STACK_MIN));
    pthread_t thread;
    if (rc == 0) rc = pthread_create(&thread, &attr, run_worker_thread, start.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) return std::string(std::strerror(rc));
    // Ownership passes to the thread only once it exists; on the error path above, the unique_ptr
    // still frees the record. The new thread may already have deleted it here, so it must not be
    // read any more.
    start.release();
    return std::nullopt;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::string overrun_message(const PageJob& job, std::chrono::nanoseconds limit) {
    const double seconds = std::chrono::duration<double>(limit).count();
    // Rounded to whole seconds and at least 1: a limit of 400 ms reads as "1 s", one of 2.6 s as
    // "3 s".
    const auto s = static_cast<std::uint64_t>(std::max(1.0, std::round(seconds)));
    // Jobs count pages from 0 while the message counts from 1.
    return fmt::format(
        "{} {} took longer than {} s and was skipped; the page may be damaged or extremely "
        "complex",
        job.text ? "text extraction for page" : "page", job.page + 1, s);
}

}  // namespace

// Leaves one processor free for the rest of the program and stops at seven workers: 4 processors
// give 3, 16 give 7. Zero means the number is unknown, as hardware_concurrency() may report, and
// gives 3.
std::uint32_t document_worker_count(std::uint32_t processors) {
    if (processors == 0) return 3;
    if (processors == 1) return 1;
    return std::min<std::uint32_t>(processors - 1, 7);
}

std::uint32_t document_worker_count() {
    return document_worker_count(std::thread::hardware_concurrency());
}

// Upper bound on threads alive at once, extra and abandoned ones included: as many page budgets as
// fit in half the memory, at most 16, but never below twice the regular workers. With 3 workers, a
// budget of 1 GiB and 16 GiB of memory, 8 budgets fit and the bound is 8; with 8 GiB, 4 fit and
// the bound is 6.
std::size_t renderer_thread_bound(std::uint32_t workers, std::uint64_t page_budget,
                                  std::uint64_t memory) {
    constexpr std::size_t most = 16;
    const std::size_t least = 2 * std::size_t{workers};
    // The divisor is at least 1, so a page budget of zero does not divide by zero.
    const std::uint64_t budgets = memory / 2 / std::max<std::uint64_t>(page_budget, 1);
    return std::max(least, static_cast<std::size_t>(std::min<std::uint64_t>(budgets, most)));
}

namespace {

std::uint64_t physical_memory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1. Zero then makes renderer_thread_bound() fall back to twice
    // the workers.
    if (pages <= 0 || page_size <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

}  // namespace

RenderResult skipped_earlier(const PageJob& job) {
    return RenderResult::failed(
        job, fmt::format("page {} was skipped earlier because rendering failed or took too long",
                         job.page + 1));
}

const std::string& current_worker_name() {
    return worker_name;
}

// Gives up the shared document for good. The waiters are notified after the mutex is released, so
// they can take it at once and see the new status.
void SharedParser::retire() {
    {
        std::lock_guard lock(mutex);
        alive->store(false);
        document.reset();
        // Keeps apart a document that had been ready from one given up before that. Retiring again
        // does not change which of the two it was.
        status = (status == ParserStatus::Ready || status == ParserStatus::Retired)
                     ? ParserStatus::Retired
                     : ParserStatus::RetiredEarly;
    }
    changed.notify_all();
}

// Changes the timing phase of a slot's job. False means the slot has no job, which is also how it
// looks after give_up_slot() took the job away.
bool WorkerSlot::set_timing(std::mutex& slots_mutex, std::vector<WorkerSlot>& slots,
                            std::size_t index, std::uint8_t timing) {
    std::lock_guard lock(slots_mutex);
    if (index >= slots.size() || !slots[index].job) return false;
    // The clocks restart only on a real change of phase, so time spent in the earlier phase does
    // not count against the new one and a repeated call does not extend the limit.
    if (slots[index].timing != timing) {
        slots[index].timing = timing;
        slots[index].start_clocks();
    }
    return true;
}

// Processor time since start_clocks() where the slot has a clock, otherwise wall time. A reading
// behind the starting value counts as zero, not as negative time.
std::chrono::nanoseconds WorkerSlot::worked(std::chrono::steady_clock::time_point now) const {
    if (clock) {
        const std::chrono::nanoseconds used = clock->used();
        return used > used_at_start ? used - used_at_start : std::chrono::nanoseconds(0);
    }
    return now > started ? now - started : std::chrono::nanoseconds(0);
}

bool WorkerSlot::overran(std::chrono::steady_clock::time_point now,
                         std::chrono::nanoseconds limit) const {
    if (worked(now) > limit) return true;
    // A job that sleeps or blocks uses hardly any processor time, so the wall clock ends it too,
    // but only past a much higher ceiling. Without a clock, worked() has already measured wall
    // time.
    return clock && now > started && now - started > wall_ceiling(limit);
}

std::chrono::nanoseconds wall_ceiling(std::chrono::nanoseconds limit) {
    constexpr int kLimitsOnTheWall = 5;
    // A limit of 10 s allows 50 s on the wall. The division comes first so that a very large
    // limit, used to mean none, does not overflow.
    return limit > std::chrono::nanoseconds::max() / kLimitsOnTheWall
               ? std::chrono::nanoseconds::max()
               : limit * kLimitsOnTheWall;
}

void WorkerSlot::start_clocks() {
    started = std::chrono::steady_clock::now();
    used_at_start = clock ? clock->used() : std::chrono::nanoseconds(0);
}

bool RenderShared::is_skipped(const PageJob& job) {
    std::lock_guard lock(skipped_mutex);
    // The key is the page and whether text was asked for, so failed text extraction does not stop
    // the page from being drawn.
    return skipped.contains({job.page, job.text});
}

void RenderShared::skip(const PageJob& job) {
    std::lock_guard lock(skipped_mutex);
    skipped.insert({job.page, job.text});
}

// Forgets the handles of threads that have ended and returns how many still run.
std::size_t reap_workers(std::vector<WorkerHandle>& workers) {
    std::erase_if(workers, [](const WorkerHandle& w) { return !w.running(); });
    return workers.size();
}

Renderer::Renderer(std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes, std::uint32_t workers,
                   RenderSettings settings, bool inline_mode, RendererOptions options)
    : core_(std::make_unique<Core>()) {
    // A count of zero is kept for inline mode; a request for no workers otherwise still gets one.
    const std::uint32_t count = inline_mode ? 0 : std::max<std::uint32_t>(workers, 1);
    core_->engine = std::move(engine);
    core_->time_limit = options.time_limit;
    core_->settings = std::move(settings);
    core_->state = std::make_shared<RenderState>();
    core_->shared = std::make_shared<RenderShared>();
    core_->shared->state = core_->state;
    core_->bytes = std::move(bytes);
    // As many replacements for given-up regular workers as there were workers to begin with.
    core_->respawns_left = count;
    core_->worker_count = count;
    core_->thread_bound =
        renderer_thread_bound(count, core_->settings.page_memory_limit, physical_memory());
    for (std::uint32_t i = 0; i < count; ++i) spawn_worker();
    // When not even one thread could be started, the renderer falls back to drawing inline instead
    // of leaving the queue unserved.
    if (threads_started() == 0) {
        core_->inline_context.emplace(core_->engine, core_->bytes, core_->settings);
    }
}

Renderer::~Renderer() {
    // A renderer that was moved from has no core and nothing to shut down.
    if (core_) shutdown();
}

// Starts worker `n` in a free or new slot and returns false when the thread cannot be created.
// Slot, stop flag and wake channel of one worker share the index n, so all three must be set up
// for the same n. It takes slots_mutex, stop_flags_mutex, wake_mutex and workers_mutex in turn, so
// a caller must hold none of them.
bool Renderer::spawn_worker(bool extra) {
    Core& c = *core_;
    auto start = std::make_unique<ThreadStart>();
    start->finished = std::make_shared<std::atomic<bool>>(false);
    WorkerHandle handle{start->finished};
    std::size_t n;
    {
        // The slot of a worker whose thread ended is taken again, so that the records stay as
        // many as the threads that run at once however many extra workers came and went.
        std::lock_guard lock(c.shared->slots_mutex);
        std::vector<WorkerSlot>& slots = c.shared->slots;
        n = static_cast<std::size_t>(
            std::find_if(slots.begin(), slots.end(), [](const WorkerSlot& s) { return s.ended(); }) -
            slots.begin());
        if (n == slots.size()) slots.emplace_back();
        // Resetting the record clears the previous worker's job, clocks and given-up mark. The new
        // `finished` flag must be set under the same lock, or another caller could find the slot
        // unclaimed.
        slots[n] = WorkerSlot{};
        slots[n].finished = start->finished;
        slots[n].extra = extra;
    }
    SharedFlag stop = make_flag(false);
    {
        std::lock_guard lock(c.shared->stop_flags_mutex);
        if (n == c.shared->stop_flags.size()) c.shared->stop_flags.push_back(stop);
        else c.shared->stop_flags[n] = stop;
    }
    auto wake = std::make_shared<WakeChannel>();
    start->name = fmt::format("folionix-render-{}", n);
    // The thread gets its own copies of the settings and shared pointers, so it does not depend on
    // the Renderer object, which may be gone before it ends.
    start->body = [n, engine = c.engine, bytes = c.bytes, settings = c.settings,
                   shared = c.shared, wake, state = c.state, stop]() mutable {
        worker_loop(n, std::move(engine), std::move(bytes), std::move(settings),
                    std::move(shared), std::move(wake), std::move(state), std::move(stop));
    };
    if (auto error = start_thread(std::move(start))) {
        log::error(log_target, "could not spawn render worker {}: {}", n, *error);
        handle.finished->store(true);  // its slot must not count as a free worker
        return false;
    }
    {
        std::lock_guard lock(c.wake_mutex);
        if (c.wake_senders.size() <= n) c.wake_senders.resize(n + 1);
        c.wake_senders[n] = std::move(wake);
    }
    std::lock_guard lock(c.workers_mutex);
    reap_workers(c.workers);
    c.workers.push_back(std::move(handle));
    ++c.threads_started;
    return true;
}

void Renderer::wake_workers() {
    std::lock_guard lock(core_->wake_mutex);
    for (const auto& w : core_->wake_senders) {
        if (w) w->send();
    }
}

// Signals workers without waiting for them. Busy slots get their job cancelled and its result
// marked invalid; the stop flags reach idle workers as well.
void Renderer::cancel_all_jobs() {
    Core& c = *core_;
    {
        std::lock_guard lock(c.shared->slots_mutex);
        for (WorkerSlot& s : c.shared->slots) {
            if (s.job) {
                s.cancel->store(true);
                s.valid->store(false);
            }
        }
    }
    std::lock_guard lock(c.shared->stop_flags_mutex);
    for (const SharedFlag& f : c.shared->stop_flags) f->store(true);
}

// Does not join the threads: they are detached and end by themselves. Jobs are cancelled first,
// then the wake channels are closed, and close() finally wakes those waiting for room in the
// queue.
void Renderer::shutdown() {
    Core& c = *core_;
    cancel_all_jobs();
    if (c.early) c.early->stop_preparing();
    {
        std::lock_guard lock(c.wake_mutex);
        for (const auto& w : c.wake_senders) {
            if (w) w->disconnect();
        }
        c.wake_senders.clear();
    }
    c.state->close();
}

// Wanted jobs that are neither running nor finished, in reverse order because workers take from
// the end. For wanted A, B, C with B running it gives C, A, so A is taken first. The caller holds
// the state's mutex.
std::vector<PageJob> Renderer::unserved_requests(
    std::span<const PageJob> wanted, const RenderState& state,
    const std::unordered_set<PageJob, PageJobHash>& cached) {
    std::vector<PageJob> unserved;
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        if (!state.in_progress.contains(*it) && !cached.contains(*it)) unserved.push_back(*it);
    }
    return unserved;
}

void Renderer::watch_early_preparation(std::span<const PageJob> wanted) {
    Core& c = *core_;
    if (!c.early) return;
    // An empty list (a view not laid out yet) leaves it to the time limit (see request()).
    const bool other_first = !wanted.empty() && (wanted.front().text ||
                                                 wanted.front().page != EarlyParse::prepared_page);
    if (other_first) c.early->stop_preparing();
}

// Makes `list`, most wanted first, the whole set of wanted jobs. Finished results that are still
// wanted and valid are kept, the queue is rebuilt, and running jobs that dropped out are
// cancelled.
void Renderer::sync_requests(std::vector<PageJob> list) {
    Core& c = *core_;
    // The page shown first is asked first: the preparation of another gives way to it.
    watch_early_preparation(list);
    std::vector<PageJob> abandoned;
    {
        std::lock_guard lock(c.state->mutex);
        RenderState& st = *c.state;
        if (!st.shut_down) {
            std::unordered_map<PageJob, std::uint64_t, PageJobHash> wanted;
            std::vector<PageJob> unique;
            for (PageJob& job : list) {
                // The rank is the position among distinct jobs, and a duplicate keeps its first
                // rank: A, B, A, C gives A 0, B 1, C 2.
                if (wanted.try_emplace(job, unique.size()).second) unique.push_back(job);
            }
            std::deque<ResultEntry> kept;
            std::uint64_t bytes = 0;
            std::unordered_set<PageJob, PageJobHash> kept_jobs;
            for (ResultEntry& e : st.results) {
                if (wanted.contains(e.result.job) && all_valid(e.flags)) {
                    // The byte count is summed afresh from the kept entries, so it matches them
                    // exactly.
                    bytes = saturating_add(bytes, e.size);
                    kept_jobs.insert(e.result.job);
                    kept.push_back(std::move(e));
                }
            }
            st.results = std::move(kept);
            st.bytes = bytes;
            for (const PageJob& job : st.in_progress) {
                if (!wanted.contains(job)) abandoned.push_back(job);
            }
            st.wanted = std::move(wanted);
            // Must follow the update of the results: a job whose stale result was just dropped is
            // not in kept_jobs and gets queued again.
            st.jobs = unserved_requests(unique, st, kept_jobs);
        }
    }
    c.state->changed.notify_all();
    // The abandoned jobs were collected under the state mutex and are cancelled only after its
    // release, so the two mutexes are not held together.
    if (!abandoned.empty()) {
        std::lock_guard lock(c.shared->slots_mutex);
        for (WorkerSlot& s : c.shared->slots) {
            // Compared with the slot's present job, because the worker may have moved on to
            // another since the list was made.
            if (s.job && std::find(abandoned.begin(), abandoned.end(), *s.job) != abandoned.end()) {
                s.cancel->store(true);
                s.valid->store(false);
            }
        }
    }
    wake_workers();
}

// Draws at most one job on the calling thread. The result goes straight back and does not pass
// through the result queue or its budgets; the mutex lets one caller at a time use the single
// inline context.
std::optional<RenderResult> Renderer::request_inline() {
    Core& c = *core_;
    std::optional<PageJob> job = c.state->pop_job();
    if (!job) return std::nullopt;
    RenderResult result = [&] {
        std::lock_guard lock(c.inline_mutex);
        return c.inline_context->render_page(*job);
    }();
    c.state->clear_pending(*job);
    return result;
}

// Returns the most wanted finished result, or nothing when none is ready; it does not wait for
// one. Time limits and the worker count are maintained only by these calls, so a view has to keep
// calling while it expects pages.
std::optional<RenderResult> Renderer::request() {
    Core& c = *core_;
    if (c.inline_context) return request_inline();

    // Time limit: only jobs whose worker already holds a parsed document are timed, by the
    // processor time their work took, and by the wall past a ceiling of several limits.
    GivenUp given_up;
    give_up_overrun_jobs(given_up);
    give_up_slow_preparation(given_up);
    report_given_up(given_up);

    replace_ended_workers();
    add_worker_for_waiting_job();

    std::optional<RenderResult> answer;
    {
        std::lock_guard lock(c.state->mutex);
        RenderState& st = *c.state;
        // Each pass removes one entry, so the loop ends. Results no longer wanted are discarded,
        // and wanted ones with a stale flag go back to the queue to be drawn again.
        while (!st.results.empty()) {
            std::size_t best = 0;
            std::uint64_t best_rank = std::numeric_limits<std::uint64_t>::max();
            bool best_wanted = false;
            for (std::size_t i = 0; i < st.results.size(); ++i) {
                auto it = st.wanted.find(st.results[i].result.job);
                if (it == st.wanted.end()) continue;
                if (!best_wanted || it->second < best_rank) {
                    best = i;
                    best_rank = it->second;
                    best_wanted = true;
                }
            }
            ResultEntry entry = std::move(st.results[best]);
            st.results.erase(st.results.begin() + static_cast<std::ptrdiff_t>(best));
            // Taking the smaller value keeps the unsigned count from wrapping below zero.
            st.bytes -= std::min(st.bytes, entry.size);
            if (best_wanted && all_valid(entry.flags)) {
                answer = std::move(entry.result);
                break;
            }
            if (best_wanted) st.requeue_locked(entry.result.job);
        }
    }
    // Taking results out made room: this wakes workers waiting to store one, and wake_workers()
    // those waiting for a job.
    c.state->changed.notify_all();
    wake_workers();
    if (answer) return answer;

    // With no worker left to take them, queued jobs are answered with an error, one per call, so
    // that the view does not wait forever.
    if (all_workers_hung()) {
        if (std::optional<PageJob> job = c.state->pop_job()) {
            c.state->clear_pending(*job);
            return RenderResult::failed(*job, all_workers_timed_out_message);
        }
    }
    return std::nullopt;
}

// Takes the job away from slot `i` and signals its worker to stop. The caller holds slots_mutex
// and has checked that the slot has a job. Only records are made here; report_given_up() acts on
// them once that mutex is free, since it spawns workers, which locks it again.
void Renderer::give_up_slot(std::size_t i, std::chrono::steady_clock::time_point now,
                            GivenUp& given_up) {
    Core& c = *core_;
    WorkerSlot& s = c.shared->slots[i];
    // Copied before the reset below empties the slot.
    given_up.jobs.push_back(GivenUpJob{*s.job, s.extra, true});
    s.given_up = true;
    if (s.finished) given_up.workers.emplace_back(WorkerHandle{s.finished}, now);
    s.job.reset();
    s.cancel->store(true);
    s.valid->store(false);
    std::lock_guard stop_lock(c.shared->stop_flags_mutex);
    if (i < c.shared->stop_flags.size()) c.shared->stop_flags[i]->store(true);
}

void Renderer::give_up_overrun_jobs(GivenUp& given_up) {
    Core& c = *core_;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(c.shared->slots_mutex);
    for (std::size_t i = 0; i < c.shared->slots.size(); ++i) {
        const WorkerSlot& s = c.shared->slots[i];
        // Timing 0 means the worker does not hold a parsed document yet. Slots already given up
        // have no job, so a job is not counted twice.
        if (!s.job || s.timing == 0 || !s.overran(now, c.time_limit)) continue;
        give_up_slot(i, now, given_up);
    }
}

// Ends an early preparation that outlasts the time limit, once per renderer, and gives up every
// drawing job for the prepared page, queued or running. Text jobs for that page are left alone.
void Renderer::give_up_slow_preparation(GivenUp& given_up) {
    Core& c = *core_;
    if (!c.early || c.early_given_up || c.early->preparing_time() <= c.time_limit) return;
    c.early_given_up = true;
    c.early->stop_preparing();
    const auto prepared = [](const PageJob& job) {
        return !job.text && job.page == EarlyParse::prepared_page;
    };
    {
        // Queued jobs of the page are answered here: none would run now.
        std::lock_guard lock(c.state->mutex);
        std::erase_if(c.state->jobs, [&](const PageJob& job) {
            if (!prepared(job)) return false;
            // Marked as not on a worker, so that the report neither retires the parser nor starts
            // a replacement for it.
            given_up.jobs.push_back(GivenUpJob{job, false, false});
            return true;
        });
    }
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(c.shared->slots_mutex);
    for (std::size_t i = 0; i < c.shared->slots.size(); ++i) {
        const WorkerSlot& s = c.shared->slots[i];
        if (s.job && prepared(*s.job)) give_up_slot(i, now, given_up);
    }
}

// Turns given-up jobs into failed results for the view and replaces their workers. It takes
// slots_mutex through spawn_worker(), so the caller must not hold it.
void Renderer::report_given_up(const GivenUp& given_up) {
    Core& c = *core_;
    if (!given_up.workers.empty()) {
        std::lock_guard lock(c.respawns_mutex);
        c.abandoned.insert(c.abandoned.end(), given_up.workers.begin(), given_up.workers.end());
    }
    if (!given_up.jobs.empty()) {
        std::lock_guard lock(c.timed_out_mutex);
        c.timed_out = saturating_add(c.timed_out, given_up.jobs.size());
    }
    for (const GivenUpJob& given : given_up.jobs) {
        const PageJob& job = given.job;
        // The shared document is given up, since the abandoned worker may still hold it; the
        // page is not tried again on another reading, which would let it run past the limit
        // once more before the user hears of it.
        if (given.on_worker) c.shared->parser.retire();
        {
            std::lock_guard lock(c.state->mutex);
            RenderState& st = *c.state;
            st.in_progress.erase(job);
            // Skipped only where the user hears of it: a page no longer wanted is tried again
            // when it is asked for.
            if (!st.shut_down && st.wanted.contains(job)) {
                c.shared->skip(job);
                RenderResult r = RenderResult::failed(job, overrun_message(job, c.time_limit));
                const std::uint64_t size = r.accounted_size();
                // The failure must reach the view now, so unlike store_result() this does not wait
                // for room. Finished results are dropped from the back and their jobs queued again
                // until it fits.
                while (!st.results.empty() &&
                       (st.results.size() >= st.entry_budget ||
                        saturating_add(st.bytes, size) > st.byte_budget)) {
                    ResultEntry& back = st.results.back();
                    st.bytes -= std::min(st.bytes, back.size);
                    st.requeue_locked(back.result.job);
                    st.results.pop_back();
                }
                st.bytes = saturating_add(st.bytes, size);
                // Placed at the front, away from the end where room is made, so a second failure
                // in the same round pushes out ordinary results first. The empty flag list counts
                // as valid.
                st.results.push_front(ResultEntry{std::move(r), {}, size});
            }
        }
        c.state->changed.notify_all();
        // An extra worker is not replaced: another is started while jobs still wait.
        if (!given.on_worker || given.extra) continue;
        std::lock_guard lock(c.respawns_mutex);
        // A replacement is used up only if its thread really started.
        if (c.respawns_left > 0 && spawn_worker()) --c.respawns_left;
    }
}

// Brings the regular workers back to their number as abandoned threads end, without drawing on
// respawns_left.
void Renderer::replace_ended_workers() {
    Core& c = *core_;
    std::lock_guard lock(c.respawns_mutex);
    // Only threads that ended are replaced: one that hangs keeps its place, as before.
    std::size_t ended =
        std::erase_if(c.abandoned, [](const auto& entry) { return !entry.first.running(); });
    if (ended == 0) return;
    std::size_t active;
    {
        std::lock_guard slots_lock(c.shared->slots_mutex);
        active = active_regular_workers();
    }
    // With 3 regular workers wanted and 2 active, one ended thread brings one new worker. If a
    // respawn had already made it 3, the ended thread is just forgotten.
    for (; ended > 0 && active < c.worker_count && spawn_worker(); --ended) ++active;
}

// Counts regular workers that are running and not given up. It takes no lock itself; the caller
// holds slots_mutex.
std::size_t Renderer::active_regular_workers() const {
    return static_cast<std::size_t>(
        std::count_if(core_->shared->slots.begin(), core_->shared->slots.end(),
                      [](const WorkerSlot& s) {
                          return s.finished && !s.finished->load() && !s.extra && !s.given_up;
                      }));
}

// Starts one extra worker when a job waits although all usable workers have been drawing for at
// least half a second. Each call adds at most one, up to thread_bound.
void Renderer::add_worker_for_waiting_job() {
    // Longer than most pages take, so that ordinary drawing keeps to the regular workers.
    constexpr auto grace = std::chrono::milliseconds(500);
    Core& c = *core_;
    {
        std::lock_guard lock(c.state->mutex);
        if (c.state->shut_down || c.state->jobs.empty()) return;
    }
    {
        const auto now = std::chrono::steady_clock::now();
        std::size_t threads = 0;
        std::size_t busy = 0;
        std::lock_guard lock(c.shared->slots_mutex);
        for (const WorkerSlot& s : c.shared->slots) {
            if (!s.finished || s.ended()) continue;
            ++threads;  // a thread given up on holds its memory until it ends
            if (s.given_up) continue;
            ++busy;
            // A free worker takes the job itself, as does one whose page was let go; a worker
            // still parsing means the job waits on the document, which another would wait on too.
            if (!s.job || s.cancel->load() || s.timing == 0 || now - s.started < grace) return;
        }
        // With every worker given up, the queue gets the final word instead: their threads may
        // hang, and more would only join them.
        if (busy == 0 || threads >= c.thread_bound) return;
    }
    std::lock_guard lock(c.respawns_mutex);
    spawn_worker(true);
}

// True when only abandoned threads are left and each has kept running for two seconds after it was
// given up.
bool Renderer::all_workers_hung() {
    // As long as a cancelled job takes to reach MuPDF's next abort check and end.
    constexpr auto hung_after = std::chrono::seconds(2);
    Core& c = *core_;
    std::lock_guard lock(c.respawns_mutex);
    // More live threads than abandoned ones means that some worker is still usable: with 3 running
    // and 2 abandoned, one can take jobs.
    if (c.abandoned.empty() || live_workers() > c.abandoned.size()) return false;
    const auto now = std::chrono::steady_clock::now();
    return std::all_of(c.abandoned.begin(), c.abandoned.end(), [&](const auto& entry) {
        return entry.first.running() && now - entry.second >= hung_after;
    });
}

// Calls request() until it gives a result or `at_most` has passed; even with a zero wait it asks
// once.
std::optional<RenderResult> Renderer::wait_result(std::chrono::nanoseconds at_most) {
    // Woken by every stored result; the steps keep the time limit enforced while a job hangs.
    constexpr std::chrono::milliseconds time_limit_step{10};
    const auto until = std::chrono::steady_clock::now() + at_most;
    for (;;) {
        if (std::optional<RenderResult> answer = request()) return answer;
        // Inline, request() has already drawn whatever was queued, and no worker could deliver
        // anything later.
        if (core_->inline_context) return std::nullopt;
        RenderState& st = *core_->state;
        std::unique_lock lock(st.mutex);
        const auto now = std::chrono::steady_clock::now();
        if (st.shut_down || now >= until) return std::nullopt;
        // Sleeps at most 10 ms at a time, because request() is what notices overrun jobs. The
        // predicate also covers a result stored between request() and the locking of the mutex.
        st.changed.wait_until(lock, std::min(until, now + time_limit_step),
                              [&] { return !st.results.empty() || st.shut_down; });
    }
}

std::size_t Renderer::live_workers() const {
    std::lock_guard lock(core_->workers_mutex);
    return static_cast<std::size_t>(std::count_if(core_->workers.begin(), core_->workers.end(),
                                                  [](const WorkerHandle& w) { return w.running(); }));
}

// Lets the workers use a document that is already being prepared. False when it was made for other
// bytes or another password, in inline mode, or when the workers have begun parsing themselves.
bool Renderer::take_early_parse(std::shared_ptr<EarlyParse> early) {
    if (!early || !core_ || is_inline() || !early->fits(core_->bytes, core_->settings.password))
        return false;
    SharedParser& parser = core_->shared->parser;
    // Held from the status check to the assignment, so that no worker can start its own parse in
    // between.
    std::lock_guard lock(parser.mutex);
    if (parser.status != ParserStatus::NotStarted) return false;
    core_->early = early;
    parser.early = std::move(early);
    return true;
}

// Takes the renderer by value, so it is destroyed and shut down with this call. The handles are
// moved out first, letting the caller watch threads that still run afterwards.
std::vector<WorkerHandle> Renderer::retire(Renderer renderer) {
    std::vector<WorkerHandle> workers;
    {
        std::lock_guard lock(renderer.core_->workers_mutex);
        workers = std::move(renderer.core_->workers);
        renderer.core_->workers.clear();
    }
    return workers;
}

std::uint64_t Renderer::timed_out() const {
    std::lock_guard lock(core_->timed_out_mutex);
    return core_->timed_out;
}

std::uint64_t Renderer::respawns_left() const {
    std::lock_guard lock(core_->respawns_mutex);
    return core_->respawns_left;
}

// Counts every thread ever started, including replacements and extra workers; it does not go down
// when threads end, unlike live_workers().
std::size_t Renderer::threads_started() const {
    std::lock_guard lock(core_->workers_mutex);
    return core_->threads_started;
}

}  // namespace folionix::render

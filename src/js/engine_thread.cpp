// The script thread: one long-lived thread with a large reserved stack and one engine context,
// a fresh global for each run, the context rebuilt after a run that failed. The caller waits
// and acts as the watchdog of the run's clock; a run that does not stop when told is left to
// finish on its own and a new thread serves the next one. The engine itself is the script host module's,
// loaded by the first JavaScript run (js/engine_module.hpp); FormCalc runs here without it.
#include "js/engine_thread.hpp"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "js/engine_entry.hpp"
#include "js/engine_module.hpp"
#include "js/script_wait.hpp"

namespace folionix::js {
namespace {

constexpr std::size_t kThreadStack = std::size_t{1} << 30;  // reserved; committed as used
// What an XFA run may take before its script starts: building the arena and the host objects.
constexpr std::chrono::seconds kXfaStartLimit{10};
// FormCalc stops itself at its own deadline, which comes this long after the caller's, so that
// an overrun is always the caller's abandonment.
constexpr std::chrono::seconds kFormCalcGrace{1};
// How long the process's exit waits for abandoned runs to end before the engine goes.
constexpr std::chrono::seconds kExitWait{5};
// How long the program's end waits for a run given up on: it was told to stop long before.
constexpr std::chrono::seconds kLeaveWait{1};
// How often a waiting thread with a wait installed is called back.
constexpr std::chrono::milliseconds kWaitSlice{5};

thread_local ScriptWait* installed_wait = nullptr;

// One run's waiting on the calling thread: the installed wait, told once at the end when it was
// called at all, and whether it asked the run to stop.
class Waiting {
  public:
    Waiting() : wait_(installed_wait), started_(std::chrono::steady_clock::now()) {}
    ~Waiting() {
        if (called_) wait_->ended();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    bool active() const { return wait_ != nullptr; }
    bool stopped() const { return stopped_; }

    // Calls the wait; true only the first time it asks for a stop.
    bool ask() {
        called_ = true;
        const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started_);
        if (!wait_->waiting(ran) || stopped_) return false;
        stopped_ = true;
        return true;
    }

  private:
    ScriptWait* wait_;
    std::chrono::steady_clock::time_point started_;
    bool called_ = false;
    bool stopped_ = false;
};

std::string abandoned_text(double seconds) {
    return fmt::format("the script ran longer than {:.1f} s and was abandoned", seconds);
}

// The engine module, loaded and started once for the process by the first JavaScript run, and
// the script threads that were given up on while they still ran.
struct EngineState {
    std::mutex mutex;
    std::condition_variable abandoned_ended;
    const EngineEntry* entry = nullptr;
    bool ready = false;
    int abandoned_alive = 0;
    // The threads given up on, joined once ended: a thread past its run is still leaving the
    // engine (its thread-local state) until it has been joined.
    std::vector<pthread_t> given_up;
    bool exiting = false;
    bool shut = false;
};

EngineState& engine_state() {
    static EngineState* state = new EngineState();  // never destroyed, like the threads
    return *state;
}

// Once, under the state's lock: the engine's helper threads end with it, before the library's
// own static state goes at exit.
void shut_engine_down(EngineState& state) {
    if (state.shut) return;
    state.shut = true;
    state.entry->shut_down();
}

// What an AcroForm run borrows from its caller, copied so that a thread given up on can finish
// its run after the caller has gone.
struct OwnedScriptJob {
    std::string script;
    Event event;
    DocumentData document;
    std::vector<FieldSnapshot> fields;
    RunLimits limits;

    ScriptJob view() const { return ScriptJob{script, event, document, fields, limits}; }
};

struct OwnedXfaJob {
    xfa::Request request;
    xfa::DocumentFacts facts;
};

class ScriptThread {
  public:
    // The outcome, or the thread's abandonment once the run overran its stop grace: the run
    // goes on by itself and this thread serves no further run.
    std::expected<ScriptOutcome, std::string> run(const ScriptJob& job) {
        if (!started_) {
            if (auto started = start(); !started) return std::unexpected(started.error());
        }
        auto owned = std::make_shared<const OwnedScriptJob>(
            OwnedScriptJob{std::string(job.script), job.event, job.document, job.fields,
                           job.limits});
        Waiting waiting;  // before the lock: its end is told outside it
        std::unique_lock lock(mutex_);
        job_ = owned;
        outcome_.reset();
        stop_asked_ = false;
        wake_.notify_all();
        const auto done = [&] { return outcome_.has_value(); };
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(job.limits.time_limit_ms);
        if (!wait_until(lock, deadline, done, waiting)) {
            interrupt();
            const auto grace = std::chrono::milliseconds(job.limits.stop_grace_ms);
            if (!wait_until(lock, std::chrono::steady_clock::now() + grace, done, waiting)) {
                abandon();
                ScriptOutcome outcome;
                outcome.value = job.event.value;
                outcome.change = job.event.change;
                outcome.error =
                    waiting.stopped()
                        ? kStoppedText
                        : abandoned_text(static_cast<double>(job.limits.time_limit_ms) / 1000);
                outcome.timed_out = true;
                return outcome;
            }
        }
        ScriptOutcome outcome = std::move(*outcome_);
        outcome_.reset();
        // A run the user stopped ends as one past its clock, and says so.
        if (waiting.stopped() && outcome.error) {
            outcome.error = kStoppedText;
            outcome.timed_out = true;
        }
        return outcome;
    }

    xfa::Answer run_xfa(xfa::Request request, xfa::DocumentFacts facts) {
        if (!started_) {
            if (auto started = start(); !started) return failed_answer(started.error(), false);
        }
        const auto time_limit = request.time_limit;
        auto owned =
            std::make_shared<const OwnedXfaJob>(OwnedXfaJob{std::move(request), std::move(facts)});
        Waiting waiting;  // before the lock: its end is told outside it
        std::unique_lock lock(mutex_);
        xfa_job_ = owned;
        xfa_answer_.reset();
        formcalc_interrupted_.store(false);
        stop_asked_ = false;
        xfa_started_ = false;
        wake_.notify_all();
        auto deadline = std::chrono::steady_clock::now() + kXfaStartLimit;
        bool started = false;
        std::optional<std::string> abandoned;
        while (!xfa_answer_) {
            if (wait_until(
                    lock, deadline,
                    [&] { return xfa_answer_.has_value() || (xfa_started_ && !started); },
                    waiting) &&
                !waiting.stopped()) {
                if (!xfa_answer_) {
                    started = true;
                    deadline = std::chrono::steady_clock::now() + time_limit;
                }
                continue;
            }
            if (xfa_answer_) break;
            const double seconds = std::chrono::duration<double>(time_limit).count();
            abandoned = waiting.stopped() ? kStoppedText
                        : started         ? abandoned_text(seconds)
                                  : fmt::format("the script engine took longer than {} s to start",
                                                kXfaStartLimit.count());
            // The run is stopped rather than left to finish: the thread serves the next one.
            interrupt();
            const auto grace = std::chrono::milliseconds(RunLimits{}.stop_grace_ms);
            if (!wait_until(lock, std::chrono::steady_clock::now() + grace,
                            [&] { return xfa_answer_.has_value(); }, waiting)) {
                abandon();
                return failed_answer(std::move(*abandoned), true);
            }
        }
        xfa::Answer answer = std::move(*xfa_answer_);
        xfa_answer_.reset();
        if (abandoned) return failed_answer(std::move(*abandoned), true);
        return answer;
    }

    bool abandoned() const { return abandoned_; }

    // Ends the thread after its current run; called once, at exit, on the thread in service.
    void stop() {
        if (!started_) return;
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        pthread_join(thread_, nullptr);
    }

  private:
    // Waits under the lock until `done` or the deadline. A thread with a wait installed is
    // called back between short slices, outside the lock; the first stop it asks for ends the
    // wait as if the deadline had come.
    template <typename Done>
    bool wait_until(std::unique_lock<std::mutex>& lock,
                    std::chrono::steady_clock::time_point deadline, Done done, Waiting& waiting) {
        if (!waiting.active()) return done_.wait_until(lock, deadline, done);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (done()) return true;
            if (now >= deadline) return false;
            if (done_.wait_until(lock, std::min(deadline, now + kWaitSlice), done)) return true;
            lock.unlock();
            const bool stop = waiting.ask();
            lock.lock();
            if (stop) return done();
        }
    }

    static xfa::Answer failed_answer(std::string message, bool abandoned) {
        xfa::Answer answer;
        answer.error = std::move(message);
        answer.abandoned = abandoned;
        return answer;
    }

    // Asks the running script to stop at its next interrupt check; called under the lock. A run
    // that has not started yet (the engine still loading) is stopped as it starts.
    void interrupt() {
        formcalc_interrupted_.store(true);
        stop_asked_ = true;
        if (running_slot_ == nullptr) return;
        running_slot_->clock_expired.store(true);
        engine_state().entry->request_interrupt(running_cx_);
    }

    // Gives the thread up while its run goes on: it ends by itself when the run does, and
    // nothing waits for it but the program's end. Called under the lock.
    void abandon() {
        abandoned_ = true;
        std::lock_guard engine_lock(engine_state().mutex);
        std::vector<pthread_t>& given_up = engine_state().given_up;
        std::erase_if(given_up, [](pthread_t t) { return pthread_tryjoin_np(t, nullptr) == 0; });
        given_up.push_back(thread_);
        ++engine_state().abandoned_alive;
    }

    std::expected<void, std::string> start() {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, kThreadStack);
        pthread_t thread;
        const int failed = pthread_create(&thread, &attributes, &ScriptThread::main, this);
        pthread_attr_destroy(&attributes);
        if (failed != 0) {
            return std::unexpected(
                std::string("the script engine could not start: ") + std::strerror(failed));
        }
        thread_ = thread;
        started_ = true;
        return {};
    }

    static void* main(void* self) {
        pthread_setname_np(pthread_self(), "folionix-js");
        static_cast<ScriptThread*>(self)->serve();
        return nullptr;
    }

    void serve() {
        JSContext* cx = nullptr;
        for (;;) {
            std::shared_ptr<const OwnedScriptJob> job;
            std::shared_ptr<const OwnedXfaJob> xfa_job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return job_ || xfa_job_ || quit_; });
                if (quit_) break;
                job = std::move(job_);
                xfa_job = std::move(xfa_job_);
            }
            if (xfa_job) {
                xfa::Answer answer = serve_xfa(cx, *xfa_job);
                if (!deliver(cx, [&] { xfa_answer_ = std::move(answer); })) return;
                continue;
            }
            const ScriptJob view = job->view();
            ScriptOutcome outcome;
            try {
                if (auto loaded = load_engine(); !loaded) {
                    outcome = failed_outcome(view, std::move(loaded.error()));
                } else {
                    if (engine_ready() && cx == nullptr)
                        cx = engine()->make_context(view.limits.heap_limit_bytes);
                    outcome = cx ? execute(cx, view) : internal_error(view);
                }
            } catch (...) {
                outcome = internal_error(view);
            }
            if (cx && outcome.error) {
                engine()->destroy_context(cx);
                cx = nullptr;
            }
            if (!deliver(cx, [&] { outcome_ = std::move(outcome); })) return;
        }
        if (cx) engine()->destroy_context(cx);
        EngineState& state = engine_state();
        std::lock_guard engine_lock(state.mutex);
        // The engine's process-wide state goes only when no abandoned run still uses it.
        if (state.ready && state.abandoned_alive == 0) shut_engine_down(state);
    }

    // Hands the result to the waiting caller; false when the caller gave the thread up, which
    // then drops its context (unless the process is already exiting) and ends.
    template <typename Store>
    bool deliver(JSContext* cx, Store store) {
        {
            std::lock_guard lock(mutex_);
            if (!abandoned_) {
                store();
                done_.notify_all();
                return true;
            }
        }
        EngineState& state = engine_state();
        std::lock_guard engine_lock(state.mutex);
        if (state.exiting) return false;
        if (cx) engine()->destroy_context(cx);
        --state.abandoned_alive;
        state.abandoned_ended.notify_all();
        return false;
    }

    static const EngineEntry* engine() { return engine_state().entry; }

    static bool engine_ready() {
        std::lock_guard lock(engine_state().mutex);
        return engine_state().ready;
    }

    // The engine, loaded and started by the first JavaScript run; the loader's reason when the
    // module could not be loaded. An engine that failed to start fails each run internally.
    static std::expected<void, std::string> load_engine();

    xfa::Answer serve_xfa(JSContext*& cx, const OwnedXfaJob& job) {
        const auto notice = [this] {
            std::lock_guard lock(mutex_);
            xfa_started_ = true;
            done_.notify_all();
        };
        xfa::Answer answer;
        try {
            if (job.request.formcalc) {
                notice();
                xfa::Request request = job.request;
                request.time_limit += kFormCalcGrace;
                answer = xfa::run_formcalc(request, job.facts, &formcalc_interrupted_);
            } else if (auto loaded = load_engine(); !loaded) {
                answer = failed_answer(std::move(loaded.error()), false);
            } else {
                if (engine_ready() && cx == nullptr)
                    cx = engine()->make_context(RunLimits{}.heap_limit_bytes);
                answer = cx ? execute_xfa(cx, job, notice)
                            : failed_answer("the script stopped with an internal error", false);
                if (cx && answer.error) {
                    engine()->destroy_context(cx);
                    cx = nullptr;
                }
            }
        } catch (...) {
            answer = failed_answer("the script stopped with an internal error", false);
        }
        return answer;
    }

    xfa::Answer execute_xfa(JSContext* cx, const OwnedXfaJob& job,
                            const std::function<void()>& started) {
        RunSlot slot;
        xfa::Answer answer;
        {
            const Published published(*this, cx, slot);
            xfa::Dom dom = xfa::Dom::build(job.request.form, job.request.target, job.facts);
            answer = engine()->run_xfa(cx, slot, job.request, dom, started);
            xfa::finish_answer(answer, dom);
        }
        return answer;
    }

    // The run the waiting caller stops when its clock runs out, for as long as it lasts.
    class Published {
      public:
        Published(ScriptThread& thread, JSContext* cx, RunSlot& slot) : thread_(thread) {
            std::lock_guard lock(thread_.mutex_);
            thread_.running_cx_ = cx;
            thread_.running_slot_ = &slot;
            if (thread_.stop_asked_) slot.clock_expired.store(true);
        }
        ~Published() {
            std::lock_guard lock(thread_.mutex_);
            thread_.running_cx_ = nullptr;
            thread_.running_slot_ = nullptr;
        }
        Published(const Published&) = delete;
        Published& operator=(const Published&) = delete;

      private:
        ScriptThread& thread_;
    };

    static ScriptOutcome failed_outcome(const ScriptJob& job, std::string message) {
        ScriptOutcome out;
        out.value = job.event.value;
        out.change = job.event.change;
        out.error = std::move(message);
        return out;
    }

    static ScriptOutcome internal_error(const ScriptJob& job) {
        return failed_outcome(job, "the script stopped with an internal error");
    }

    ScriptOutcome execute(JSContext* cx, const ScriptJob& job) {
        RunSlot slot;
        const Published published(*this, cx, slot);
        return engine()->run(cx, slot, job);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::shared_ptr<const OwnedScriptJob> job_;
    std::optional<ScriptOutcome> outcome_;
    std::shared_ptr<const OwnedXfaJob> xfa_job_;
    std::optional<xfa::Answer> xfa_answer_;
    bool xfa_started_ = false;
    // FormCalc has no engine interrupt: its interpreter looks at this flag at every step.
    std::atomic<bool> formcalc_interrupted_{false};
    JSContext* running_cx_ = nullptr;
    RunSlot* running_slot_ = nullptr;
    bool stop_asked_ = false;  // by the caller, for the run it posted last
    pthread_t thread_{};
    bool started_ = false;
    bool quit_ = false;
    bool abandoned_ = false;  // set by the caller under the lock
};

// One run at a time over the thread in service, which is replaced after it was given up on.
// Threads are never destroyed: an abandoned one may still be running its script.
class ScriptThreads {
  public:
    static ScriptThreads& instance() {
        static ScriptThreads* threads = new ScriptThreads();
        return *threads;
    }

    template <typename Run>
    auto with_thread(Run run) {
        std::lock_guard one_run(mutex_);
        if (current_ == nullptr) current_ = new ScriptThread();
        auto result = run(*current_);
        if (current_->abandoned()) current_ = nullptr;
        return result;
    }

    // At exit: the engine's static state goes with the process, so no abandoned run may still
    // be inside it. One that does not end within the wait is stuck for good; the process then
    // ends at once, as a failure, rather than tear the engine down under it.
    void stop() {
        std::lock_guard one_run(mutex_);
        {
            EngineState& state = engine_state();
            std::unique_lock engine_lock(state.mutex);
            if (!state.abandoned_ended.wait_for(engine_lock, kExitWait,
                                                [&] { return state.abandoned_alive == 0; }))
                std::_Exit(EXIT_FAILURE);
            state.exiting = true;
            // Past their runs they only leave the engine's thread-local state behind.
            for (pthread_t thread : std::exchange(state.given_up, {})) pthread_join(thread, nullptr);
        }
        if (current_ != nullptr) current_->stop();
        // With the last thread given up on, no thread in service is left to do it.
        EngineState& state = engine_state();
        std::lock_guard engine_lock(state.mutex);
        if (state.ready && state.abandoned_alive == 0) shut_engine_down(state);
    }

  private:
    std::mutex mutex_;
    ScriptThread* current_ = nullptr;
};

std::expected<void, std::string> ScriptThread::load_engine() {
    EngineState& state = engine_state();
    std::lock_guard lock(state.mutex);
    if (state.entry != nullptr) return {};
    auto loaded = engine_module();
    if (!loaded) return std::unexpected(std::move(loaded.error()));
    state.entry = *loaded;
    state.ready = state.entry->init();
    // The engine's own static state goes at exit; the context must be gone before. Handlers
    // run in the reverse order of their registration, the engine's when it was loaded.
    std::atexit([] { ScriptThreads::instance().stop(); });
    return {};
}

}  // namespace

void set_script_wait(ScriptWait* wait) { installed_wait = wait; }

void leave_script_runs(int status) {
    std::vector<pthread_t> given_up;
    {
        std::lock_guard engine_lock(engine_state().mutex);
        given_up = std::move(engine_state().given_up);
    }
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kLeaveWait.count();
    for (pthread_t thread : given_up) {
        if (pthread_timedjoin_np(thread, nullptr, &deadline) == 0) continue;
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

std::expected<ScriptOutcome, std::string> run_on_script_thread(const ScriptJob& job) {
    return ScriptThreads::instance().with_thread(
        [&](ScriptThread& thread) { return thread.run(job); });
}

xfa::Answer run_xfa_on_script_thread(xfa::Request request, xfa::DocumentFacts facts) {
    return ScriptThreads::instance().with_thread([&](ScriptThread& thread) {
        return thread.run_xfa(std::move(request), std::move(facts));
    });
}

}  // namespace folionix::js

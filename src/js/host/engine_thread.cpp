// The script thread: one long-lived thread with a large reserved stack and one engine context,
// a fresh global for each run, the context rebuilt after a run that failed. The caller waits
// and acts as the watchdog of the run's clock.
#include "js/host/engine_thread.hpp"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "js/host/install.hpp"
#include "js/host/support.hpp"
#include "js/host/xfa_run.hpp"

namespace folionix::js {
namespace {

// A gibibyte of address space for the thread, far more than the 8 MiB a script may use, so the
// engine reports runaway recursion long before the real stack ends.
constexpr std::size_t kThreadStack = std::size_t{1} << 30;  // reserved; committed as used
constexpr std::size_t kScriptStackQuota = std::size_t{8} << 20;
// What an XFA run may take before its script starts: building the arena and the host objects.
constexpr std::chrono::seconds kXfaStartLimit{10};
// FormCalc stops itself at its own deadline, which comes this long after the caller's, so that
// an overrun is always the caller's abandonment.
constexpr std::chrono::seconds kFormCalcGrace{1};

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

// Fires at loop heads and function entries while it keeps asking to be called again: the
// count of calls is the run's loop budget, and the caller's flag its clock.
bool on_interrupt(JSContext* cx) {
    // Between runs the context has no slot; the callback then lets the engine go on without asking
    // to be called again.
    RunSlot* slot = run_slot(cx);
    if (slot == nullptr) return true;
    // The first reason sticks: a run already stopped is refused at each later call, whatever the
    // clock or the count says by then.
    if (slot->stopped != StopReason::None) return false;
    if (slot->clock_expired.load(std::memory_order_relaxed)) {
        slot->stopped = StopReason::Clock;
        return false;
    }
    // With a loop limit of 3, calls one to three pass and the fourth stops the run. The clock is
    // looked at first, so a call that meets both ends is recorded as Clock.
    if (++slot->ticks > slot->limits.loop_limit) {
        slot->stopped = StopReason::Loops;
        return false;
    }
    // A request is good for one call only; without asking again here the count would stand still
    // after the first tick.
    JS_RequestInterruptCallback(cx);
    return true;
}

// Null on failure, with nothing left behind; the callers answer such a run with an internal error.
JSContext* make_context(std::uint64_t heap_limit) {
    JSContext* cx = JS_NewContext(static_cast<uint32_t>(heap_limit));
    if (!cx) return nullptr;
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, static_cast<uint32_t>(heap_limit));
    JS_SetNativeStackQuota(cx, kScriptStackQuota);
    // The self-hosted code has to be in place before the first global is made in the context.
    if (!JS::InitSelfHostedCode(cx) || !JS_AddInterruptCallback(cx, on_interrupt)) {
        JS_DestroyContext(cx);
        return nullptr;
    }
    return cx;
}

// Compiles and runs one source in the current realm, leaving its last value in `result`. The text
// is borrowed, not copied, so `source` must stay alive through the call.
bool evaluate(JSContext* cx, std::string_view source, const char* name,
              JS::MutableHandleValue result) {
    JS::CompileOptions options(cx);
    options.setFileAndLine(name, 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) return false;
    return JS::Evaluate(cx, options, text, result);
}

// The scripts of one run in its global; false with the failure pending or the slot stopped.
bool run_scripts(JSContext* cx, JS::HandleObject global, const ScriptJob& job,
                 ScriptOutcome& out) {
    if (!JS::InitRealmStandardClasses(cx)) return false;
    JS::RootedObject event(cx);
    if (!install_host(cx, global, job.event, &event)) return false;
    // Asked for only after the host objects are installed, so that setting them up uses none of
    // the loop budget.
    JS_RequestInterruptCallback(cx);
    JS::RootedValue result(cx);
    // The document's scripts run first in the same global, so the job's script can use what they
    // define. Each overwrites `result`, and only the job's own value is left for the completion.
    for (const std::string& script : job.document.scripts) {
        if (!evaluate(cx, script, "document script", &result)) return false;
    }
    if (!evaluate(cx, job.script, "script", &result)) return false;
    std::optional<std::string> completion;
    // A script ending in undefined has no completion, which differs from one whose completion is
    // an empty text.
    if (!result.isUndefined()) {
        std::string text;
        if (!to_text(cx, result, text)) return false;
        completion = std::move(text);
    }
    // The event is read back after the scripts, since they answer by setting its properties. `rc`
    // follows JavaScript truth: 0, null or an empty string count as false.
    JS::RootedValue read(cx);
    if (!JS_GetProperty(cx, event, "rc", &read)) return false;
    const bool rc = JS::ToBoolean(read);
    std::string text;
    if (!JS_GetProperty(cx, event, "value", &read) || !to_text(cx, read, text)) return false;
    out.value = std::move(text);
    if (!JS_GetProperty(cx, event, "change", &read) || !to_text(cx, read, text)) return false;
    out.change = std::move(text);
    out.rc = rc;
    out.completion = std::move(completion);
    return true;
}

// Hands one job at a time from a waiting caller to the thread. The caller leaves a pointer under
// `mutex_` and signals `wake_`; the thread takes it, runs it without the lock, stores the result
// and signals `done_`. `run_mutex_` is held for the whole exchange, so a second caller waits its
// turn, and it is always taken before `mutex_`.
class ScriptThread {
  public:
    static ScriptThread& instance() {
        // Never destroyed: the thread serves the process until it exits.
        static ScriptThread* thread = new ScriptThread();
        return *thread;
    }

    std::expected<ScriptOutcome, std::string> run(const ScriptJob& job) {
        std::lock_guard one_run(run_mutex_);
        if (!started_) {
            if (auto started = start(); !started) return std::unexpected(started.error());
        }
        std::unique_lock lock(mutex_);
        job_ = &job;
        outcome_.reset();
        wake_.notify_all();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(job.limits.time_limit_ms);
        // The time limit counts from the handover, so making a context, where one is needed, comes
        // out of it too.
        if (!done_.wait_until(lock, deadline, [&] { return outcome_.has_value(); })) {
            // The slot lives on the script thread's stack. It may be touched only under `mutex_`,
            // which the thread also takes to clear this pointer before the slot goes.
            if (running_slot_ != nullptr) {
                // The flag is set before the request, so that the callback it brings about finds
                // it.
                running_slot_->clock_expired.store(true);
                JS_RequestInterruptCallback(running_cx_);
            }
            // No deadline here: the thread still uses the borrowed job, so the caller may not
            // return before the outcome is there.
            done_.wait(lock, [&] { return outcome_.has_value(); });
        }
        ScriptOutcome outcome = std::move(*outcome_);
        outcome_.reset();
        return outcome;
    }

    // Waits in two stages: up to 10 s for the run to report its start, then the request's own time
    // limit, counted afresh from that report. A slow start therefore takes nothing from the
    // script's time.
    xfa::Answer run_xfa(const XfaJob& job) {
        std::lock_guard one_run(run_mutex_);
        if (!started_) {
            if (auto started = start(); !started) return failed_answer(started.error(), false);
        }
        std::unique_lock lock(mutex_);
        xfa_job_ = &job;
        xfa_answer_.reset();
        xfa_started_ = false;
        wake_.notify_all();
        auto deadline = std::chrono::steady_clock::now() + kXfaStartLimit;
        bool started = false;
        std::optional<std::string> abandoned;
        while (!xfa_answer_) {
            // Once `started` is set the start report no longer satisfies the condition; otherwise
            // the wait would return at once, over and over, until the answer came.
            if (done_.wait_until(lock, deadline,
                                 [&] { return xfa_answer_.has_value() || (xfa_started_ && !started); })) {
                if (!xfa_answer_) {
                    started = true;
                    deadline = std::chrono::steady_clock::now() + job.request.time_limit;
                }
                continue;
            }
            const double seconds = std::chrono::duration<double>(job.request.time_limit).count();
            abandoned = started ? fmt::format("the script ran longer than {:.1f} s and was abandoned", seconds)
                                : fmt::format("the script engine took longer than {} s to start",
                                              kXfaStartLimit.count());
            // The run is stopped rather than left to finish: the thread serves the next one.
            if (running_slot_ != nullptr) {
                running_slot_->clock_expired.store(true);
                JS_RequestInterruptCallback(running_cx_);
            }
            done_.wait(lock, [&] { return xfa_answer_.has_value(); });
        }
        xfa::Answer answer = std::move(*xfa_answer_);
        xfa_answer_.reset();
        // An abandoned run is reported as such even if it finished with a usable answer while
        // being stopped.
        if (abandoned) return failed_answer(std::move(*abandoned), true);
        return answer;
    }

  private:
    static xfa::Answer failed_answer(std::string message, bool abandoned) {
        xfa::Answer answer;
        answer.error = std::move(message);
        answer.abandoned = abandoned;
        return answer;
    }

    // Called with `run_mutex_` held. After a failure `started_` stays false, so the next run tries
    // again.
    std::expected<void, std::string> start() {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, kThreadStack);
        pthread_t thread;
        // Created through pthreads, since std::thread offers no way to set the stack size. The
        // error is the returned number, not errno.
        const int failed = pthread_create(&thread, &attributes, &ScriptThread::main, this);
        pthread_attr_destroy(&attributes);
        if (failed != 0) {
            return std::unexpected(
                std::string("the script engine could not start: ") + std::strerror(failed));
        }
        thread_ = thread;
        started_ = true;
        // The engine's own static state goes at exit; the context must be gone before.
        std::atexit([] { instance().stop(); });
        return {};
    }

    void stop() {
        // Waits for a run under way to end before the thread is told to quit.
        std::lock_guard one_run(run_mutex_);
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        pthread_join(thread_, nullptr);
    }

    static void* main(void* self) {
        pthread_setname_np(pthread_self(), "folionix-js");
        static_cast<ScriptThread*>(self)->serve();
        return nullptr;
    }

    // The engine is started, used and shut down on this one thread. If JS_Init fails the loop
    // still serves: script runs get an internal error, while FormCalc, which needs no context,
    // works as usual.
    void serve() {
        const bool engine_ready = JS_Init();
        JSContext* cx = nullptr;
        for (;;) {
            const ScriptJob* job = nullptr;
            const XfaJob* xfa_job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return job_ != nullptr || xfa_job_ != nullptr || quit_; });
                if (quit_) break;
                // Taken and cleared under the lock, so the next wait does not find the same job
                // again. The lock is then released for the run, or the caller could not wake at
                // its deadline to stop it.
                job = job_;
                job_ = nullptr;
                xfa_job = xfa_job_;
                xfa_job_ = nullptr;
            }
            if (xfa_job != nullptr) {
                serve_xfa(cx, engine_ready, *xfa_job);
                continue;
            }
            if (engine_ready && cx == nullptr) cx = make_context(job->limits.heap_limit_bytes);
            ScriptOutcome outcome;
            // An exception leaving the thread's function would end the process, so it becomes an
            // outcome like any other.
            try {
                outcome = cx ? execute(cx, *job) : internal_error(*job);
            } catch (...) {
                outcome = internal_error(*job);
            }
            // Any error costs the context, an ordinary script error included; the next run that
            // needs one makes it anew.
            if (cx && outcome.error) {
                JS_DestroyContext(cx);
                cx = nullptr;
            }
            std::lock_guard lock(mutex_);
            outcome_ = std::move(outcome);
            done_.notify_all();
        }
        // The context has to be destroyed before the engine is shut down.
        if (cx) JS_DestroyContext(cx);
        if (engine_ready) JS_ShutDown();
    }

    // `cx` is a reference because the context may be made or dropped here, and `serve` must see
    // the change.
    void serve_xfa(JSContext*& cx, bool engine_ready, const XfaJob& job) {
        // Takes `mutex_`, which is not recursive, so it must be called without that lock held.
        const auto notice = [this] {
            std::lock_guard lock(mutex_);
            xfa_started_ = true;
            done_.notify_all();
        };
        xfa::Answer answer;
        try {
            if (job.request.formcalc) {
                // FormCalc has no engine to start, so its clock begins at once. With a limit of 5
                // s the caller gives up at 5 s and FormCalc itself at 6 s; having no slot to flag,
                // the caller waits out that last second.
                notice();
                xfa::Request request = job.request;
                request.time_limit += kFormCalcGrace;
                answer = xfa::run_formcalc(request, job.facts);
            } else {
                if (engine_ready && cx == nullptr) cx = make_context(RunLimits{}.heap_limit_bytes);
                answer = cx ? execute_xfa(cx, job, notice)
                            : failed_answer("the script stopped with an internal error", false);
                if (cx && answer.error) {
                    JS_DestroyContext(cx);
                    cx = nullptr;
                }
            }
        } catch (...) {
            answer = failed_answer("the script stopped with an internal error", false);
        }
        std::lock_guard lock(mutex_);
        xfa_answer_ = std::move(answer);
        done_.notify_all();
    }

    xfa::Answer execute_xfa(JSContext* cx, const XfaJob& job, const std::function<void()>& started) {
        RunSlot slot;
        slot.limits.loop_limit = job.request.step_limit;
        JS_SetContextPrivate(cx, &slot);
        {
            std::lock_guard lock(mutex_);
            running_cx_ = cx;
            running_slot_ = &slot;
        }
        xfa::Answer answer = xfa::run_javascript(cx, slot, job.request, job.facts, started);
        {
            std::lock_guard lock(mutex_);
            running_cx_ = nullptr;
            running_slot_ = nullptr;
        }
        JS_SetContextPrivate(cx, nullptr);
        JS_MaybeGC(cx);
        return answer;
    }

    // The event's value and change go back as they came in, so a failed run alters neither.
    static ScriptOutcome internal_error(const ScriptJob& job) {
        ScriptOutcome out;
        out.value = job.event.value;
        out.change = job.event.change;
        out.error = "the script stopped with an internal error";
        return out;
    }

    ScriptOutcome execute(JSContext* cx, const ScriptJob& job) {
        RunSlot slot;
        slot.limits = job.limits;
        HostState& state = slot.state;
        state.fields = job.fields;
        state.file_name = job.document.file_name;
        state.info = job.document.info;
        state.page_count = job.document.page_count;
        state.current_page = job.document.current_page;
        ScriptOutcome out;
        out.value = job.event.value;
        out.change = job.event.change;
        JS_SetContextPrivate(cx, &slot);
        {
            std::lock_guard lock(mutex_);
            running_cx_ = cx;
            running_slot_ = &slot;
        }
        {
            JS::RealmOptions options;
            JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr,
                                                           JS::FireOnNewGlobalHook, options));
            bool ok = global != nullptr;
            if (ok) {
                JSAutoRealm realm(cx, global);
                ok = run_scripts(cx, global, job, out);
                // Read while the realm is still entered and the failure still pending.
                if (!ok) out.error = failure_text(cx, slot);
            } else {
                out.error = failure_text(cx, slot);
            }
        }
        {
            std::lock_guard lock(mutex_);
            running_cx_ = nullptr;
            running_slot_ = nullptr;
        }
        JS_SetContextPrivate(cx, nullptr);
        if (out.error) {
            out.rc = true;
            out.completion.reset();
        }
        // Only the clock counts as a timeout; a run stopped by its loop budget carries an error
        // but not this mark.
        out.timed_out = slot.stopped == StopReason::Clock;
        // The indices point into the run's own copy of the fields, so just the changed ones are
        // returned, with their new contents.
        for (const std::size_t index : state.changed_fields) {
            out.changed_fields.push_back(state.fields[index]);
        }
        out.alerts = std::move(state.alerts);
        out.console = std::move(state.console);
        out.effects = std::move(state.effects);
        out.dropped = state.dropped;
        JS_MaybeGC(cx);
        return out;
    }

    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // The jobs, results and running pointers are guarded by `mutex_`; `started_` is guarded by
    // `run_mutex_`.
    const ScriptJob* job_ = nullptr;
    std::optional<ScriptOutcome> outcome_;
    const XfaJob* xfa_job_ = nullptr;
    std::optional<xfa::Answer> xfa_answer_;
    bool xfa_started_ = false;
    JSContext* running_cx_ = nullptr;
    RunSlot* running_slot_ = nullptr;
    pthread_t thread_{};
    bool started_ = false;
    bool quit_ = false;
};

}  // namespace

std::expected<ScriptOutcome, std::string> run_on_script_thread(const ScriptJob& job) {
    return ScriptThread::instance().run(job);
}

xfa::Answer run_xfa_on_script_thread(const xfa::Request& request, const xfa::DocumentFacts& facts) {
    // The temporary job lasts until `run_xfa` returns, which is not before the thread has
    // answered.
    return ScriptThread::instance().run_xfa(XfaJob{request, facts});
}

}  // namespace folionix::js

// The script thread: one long-lived thread with a large reserved stack and one engine context,
// a fresh global for each run, the context rebuilt after a run that failed. The caller waits
// and acts as the watchdog of the run's clock. The engine itself is the script host module's,
// loaded by the first JavaScript run (js/engine_module.hpp); FormCalc runs here without it.
#include "js/engine_thread.hpp"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "js/engine_entry.hpp"
#include "js/engine_module.hpp"

namespace folionix::js {
namespace {

constexpr std::size_t kThreadStack = std::size_t{1} << 30;  // reserved; committed as used
// What an XFA run may take before its script starts: building the arena and the host objects.
constexpr std::chrono::seconds kXfaStartLimit{10};
// FormCalc stops itself at its own deadline, which comes this long after the caller's, so that
// an overrun is always the caller's abandonment.
constexpr std::chrono::seconds kFormCalcGrace{1};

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
        if (!done_.wait_until(lock, deadline, [&] { return outcome_.has_value(); })) {
            if (running_slot_ != nullptr) {
                running_slot_->clock_expired.store(true);
                engine_->request_interrupt(running_cx_);
            }
            done_.wait(lock, [&] { return outcome_.has_value(); });
        }
        ScriptOutcome outcome = std::move(*outcome_);
        outcome_.reset();
        return outcome;
    }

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
            if (done_.wait_until(lock, deadline, [&] {
                    return xfa_answer_.has_value() || (xfa_started_ && !started);
                })) {
                if (!xfa_answer_) {
                    started = true;
                    deadline = std::chrono::steady_clock::now() + job.request.time_limit;
                }
                continue;
            }
            const double seconds = std::chrono::duration<double>(job.request.time_limit).count();
            abandoned =
                started
                    ? fmt::format("the script ran longer than {:.1f} s and was abandoned", seconds)
                    : fmt::format("the script engine took longer than {} s to start",
                                  kXfaStartLimit.count());
            // The run is stopped rather than left to finish: the thread serves the next one.
            if (running_slot_ != nullptr) {
                running_slot_->clock_expired.store(true);
                engine_->request_interrupt(running_cx_);
            }
            done_.wait(lock, [&] { return xfa_answer_.has_value(); });
        }
        xfa::Answer answer = std::move(*xfa_answer_);
        xfa_answer_.reset();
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

    void stop() {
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

    void serve() {
        JSContext* cx = nullptr;
        for (;;) {
            const ScriptJob* job = nullptr;
            const XfaJob* xfa_job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return job_ != nullptr || xfa_job_ != nullptr || quit_; });
                if (quit_) break;
                job = job_;
                job_ = nullptr;
                xfa_job = xfa_job_;
                xfa_job_ = nullptr;
            }
            if (xfa_job != nullptr) {
                serve_xfa(cx, *xfa_job);
                continue;
            }
            ScriptOutcome outcome;
            try {
                if (auto loaded = load_engine(); !loaded) {
                    outcome = failed_outcome(*job, std::move(loaded.error()));
                } else {
                    if (engine_ready_ && cx == nullptr)
                        cx = engine_->make_context(job->limits.heap_limit_bytes);
                    outcome = cx ? execute(cx, *job) : internal_error(*job);
                }
            } catch (...) {
                outcome = internal_error(*job);
            }
            if (cx && outcome.error) {
                engine_->destroy_context(cx);
                cx = nullptr;
            }
            std::lock_guard lock(mutex_);
            outcome_ = std::move(outcome);
            done_.notify_all();
        }
        if (cx) engine_->destroy_context(cx);
        if (engine_ready_) engine_->shut_down();
    }

    // The engine, loaded and started by the first JavaScript run; the loader's reason when the
    // module could not be loaded. An engine that failed to start fails each run internally.
    std::expected<void, std::string> load_engine() {
        if (engine_ != nullptr) return {};
        auto loaded = engine_module();
        if (!loaded) return std::unexpected(std::move(loaded.error()));
        engine_ = *loaded;
        engine_ready_ = engine_->init();
        // The engine's own static state goes at exit; the context must be gone before. Handlers
        // run in the reverse order of their registration, the engine's when it was loaded.
        std::atexit([] { instance().stop(); });
        return {};
    }

    void serve_xfa(JSContext*& cx, const XfaJob& job) {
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
                answer = xfa::run_formcalc(request, job.facts);
            } else if (auto loaded = load_engine(); !loaded) {
                answer = failed_answer(std::move(loaded.error()), false);
            } else {
                if (engine_ready_ && cx == nullptr)
                    cx = engine_->make_context(RunLimits{}.heap_limit_bytes);
                answer = cx ? execute_xfa(cx, job, notice)
                            : failed_answer("the script stopped with an internal error", false);
                if (cx && answer.error) {
                    engine_->destroy_context(cx);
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

    xfa::Answer execute_xfa(JSContext* cx, const XfaJob& job,
                            const std::function<void()>& started) {
        RunSlot slot;
        xfa::Answer answer;
        {
            const Published published(*this, cx, slot);
            xfa::Dom dom = xfa::Dom::build(job.request.form, job.request.target, job.facts);
            answer = engine_->run_xfa(cx, slot, job.request, dom, started);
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
        return engine_->run(cx, slot, job);
    }

    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const ScriptJob* job_ = nullptr;
    std::optional<ScriptOutcome> outcome_;
    const XfaJob* xfa_job_ = nullptr;
    std::optional<xfa::Answer> xfa_answer_;
    bool xfa_started_ = false;
    JSContext* running_cx_ = nullptr;
    RunSlot* running_slot_ = nullptr;
    const EngineEntry* engine_ = nullptr;  // set on the script thread before any run is published
    bool engine_ready_ = false;
    pthread_t thread_{};
    bool started_ = false;
    bool quit_ = false;
};

}  // namespace

std::expected<ScriptOutcome, std::string> run_on_script_thread(const ScriptJob& job) {
    return ScriptThread::instance().run(job);
}

xfa::Answer run_xfa_on_script_thread(const xfa::Request& request, const xfa::DocumentFacts& facts) {
    return ScriptThread::instance().run_xfa(XfaJob{request, facts});
}

}  // namespace folionix::js

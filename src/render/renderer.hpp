#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

#include "render/early_parse.hpp"
#include "render/page_engine.hpp"
#include "render/pdf_context.hpp"
#include "render/render_state.hpp"
#include "render/thread_clock.hpp"
#include "render/wake_channel.hpp"

namespace folionix::render {

// A worker thread that can be watched without waiting for it.
struct WorkerHandle {
    std::shared_ptr<std::atomic<bool>> finished;
    bool running() const { return !finished->load(); }
};

enum class ParserStatus : std::uint8_t { NotStarted, Parsing, Ready, Retired, RetiredEarly };

// The document parsed once for all workers of a renderer.
struct SharedParser {
    SharedFlag alive = make_flag(true);
    std::mutex mutex;
    ParserStatus status = ParserStatus::NotStarted;
    std::shared_ptr<ParsedDocument> document;  // when Ready; none when parsing failed
    std::shared_ptr<EarlyParse> early;  // taken by the first worker that would parse
    std::condition_variable changed;
    // After a hang or crash on the shared document: workers parse private copies from now on.
    void retire();
};

// The job a worker runs, for the interface thread's time limit.
struct WorkerSlot {
    std::optional<PageJob> job{};
    std::chrono::steady_clock::time_point started{};
    // The worker thread's processor clock, and its reading when the timed phase began.
    std::optional<ThreadClock> clock;
    std::chrono::nanoseconds used_at_start{0};
    SharedCancel cancel{};
    SharedFlag valid{};
    std::uint8_t timing = 0;  // 0 not timed, 1 on the shared document, 2 on a private one
    std::shared_ptr<std::atomic<bool>> finished;  // the slot's thread has ended
    bool extra = false;     // started for a waiting job{}; ends once the queue is empty
    bool given_up = false;  // its job ran past the time limit and was cancelled

    // Whether the slot's thread has ended, so that a new worker may take its place.
    bool ended() const { return finished && finished->load(); }

    // What the time limit counts of the running job: the processor time its worker spent on it
    // since the timed phase began, so that neither a wait for the document's reading nor a busy
    // machine's queue for a processor counts; the wall time where threads have no clock.
    std::chrono::nanoseconds worked(std::chrono::steady_clock::time_point now) const;

    // Whether the running job is to be given up: it worked past `limit`, or it has held its
    // worker past `wall_ceiling(limit)` on the wall, working or not (blocked on a lock or a read
    // that never returns uses no processor time).
    bool overran(std::chrono::steady_clock::time_point now, std::chrono::nanoseconds limit) const;

    // Starts the job's clocks, wall and processor, at their current readings.
    void start_clocks();

    // Stores a new timing for a busy slot, restarting its clock when the value changes.
    static bool set_timing(std::mutex& slots_mutex, std::vector<WorkerSlot>& slots,
                           std::size_t index, std::uint8_t timing);
};

struct RenderShared {
    std::shared_ptr<RenderState> state;
    SharedParser parser;
    std::mutex slots_mutex;
    std::vector<WorkerSlot> slots;
    std::mutex skipped_mutex;
    std::set<std::pair<std::uint64_t, bool>> skipped;  // (page, text)
    std::mutex stop_flags_mutex;
    std::vector<SharedFlag> stop_flags;

    bool is_skipped(const PageJob& job);
    void skip(const PageJob& job);
};

// Removes the handles of finished workers; returns how many remain. Never waits.
std::size_t reap_workers(std::vector<WorkerHandle>& workers);

// The name of the calling worker thread ("folionix-render-{n}"); empty elsewhere.
const std::string& current_worker_name();

// Workers of a document's renderer: one fewer than the processors, at most 7; 1 on a
// one-processor machine and 3 when the count is unknown (0).
std::uint32_t document_worker_count(std::uint32_t processors);
std::uint32_t document_worker_count();

// The threads a renderer of `workers` workers may run at once, the extra ones started for pages
// waiting behind slow ones included: each running page may hold its memory budget, so no more
// budgets than fit in half of `memory`; never fewer than twice the workers, never more than 16.
std::size_t renderer_thread_bound(std::uint32_t workers, std::uint64_t page_budget,
                                  std::uint64_t memory);

// How long on the wall a job may hold its worker, whatever processor time it used: several
// page limits, so that a page held up by a busy machine is still drawn, and one that blocks
// gives its worker back.
std::chrono::nanoseconds wall_ceiling(std::chrono::nanoseconds limit);

struct RendererOptions {
    std::chrono::nanoseconds time_limit = std::chrono::seconds(20);
};

// The rendering service of one open document: parses it once on its worker threads, runs the
// page jobs the views want and keeps finished results until a view takes them.
class Renderer {
public:
    Renderer(std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes, std::uint32_t workers,
             RenderSettings settings, bool inline_mode, RendererOptions options = {});
    Renderer(Renderer&&) noexcept = default;
    Renderer& operator=(Renderer&&) noexcept = default;
    ~Renderer();

    // The whole ordered list of jobs the caller wants now; earlier ones are done first.
    void sync_requests(std::vector<PageJob> wanted);
    // The queue a wanted list makes: the jobs neither running nor cached, last wanted first,
    // since workers take from the end. Call with the state's mutex held.
    static std::vector<PageJob> unserved_requests(
        std::span<const PageJob> wanted, const RenderState& state,
        const std::unordered_set<PageJob, PageJobHash>& cached);
    // One finished result, or nothing. Enforces the time limit; never waits for a worker.
    std::optional<RenderResult> request();
    // As request(), but waits up to `at_most` for a worker to store a result, for a caller with
    // nothing else to do meanwhile (the window asks once a frame instead). Inline, it answers
    // at once, as request() does.
    std::optional<RenderResult> wait_result(std::chrono::nanoseconds at_most);

    bool is_inline() const { return static_cast<bool>(core_->inline_context); }
    std::size_t live_workers() const;
    // Shuts the renderer down and hands back its threads for the caller to watch.
    static std::vector<WorkerHandle> retire(Renderer renderer);
    // Makes `early` this renderer's parse when it was made of the same bytes with no password
    // and nothing was parsed yet; false (and `early` dropped) otherwise.
    bool take_early_parse(std::shared_ptr<EarlyParse> early);

    std::uint64_t timed_out() const;
    std::uint64_t respawns_left() const;
    std::size_t threads_started() const;

private:
    struct Core {
        std::shared_ptr<PageEngine> engine;
        std::optional<PdfContext> inline_context;
        std::mutex inline_mutex;
        std::chrono::nanoseconds time_limit;
        RenderSettings settings;
        std::shared_ptr<RenderShared> shared;
        std::shared_ptr<RenderState> state;
        cos::SharedBuffer bytes;
        std::mutex wake_mutex;
        // By slot: the channel of the worker in it, none once that worker ended.
        std::vector<std::shared_ptr<WakeChannel>> wake_senders;
        mutable std::mutex workers_mutex;
        std::vector<WorkerHandle> workers;  // the threads not yet seen ended
        std::size_t threads_started = 0;
        std::size_t thread_bound = 0;
        mutable std::mutex respawns_mutex;
        std::uint64_t respawns_left = 0;
        std::uint32_t worker_count = 0;
        // Workers given up at the time limit, with when: a thread still running here is lost.
        std::vector<std::pair<WorkerHandle, std::chrono::steady_clock::time_point>> abandoned;
        mutable std::mutex timed_out_mutex;
        std::uint64_t timed_out = 0;
        // The early parse taken, watched while it prepares its page ahead of the jobs.
        std::shared_ptr<EarlyParse> early;
        bool early_given_up = false;  // its preparation ran past the time limit
    };

    // A job given up at the time limit, and what giving it up means for its worker.
    struct GivenUpJob {
        PageJob job;
        bool extra = false;      // its worker was an extra one
        bool on_worker = false;  // it ran on a worker (else it was still queued)
    };
    struct GivenUp {
        std::vector<GivenUpJob> jobs;
        std::vector<std::pair<WorkerHandle, std::chrono::steady_clock::time_point>> workers;
    };

    // Takes the job from slot `i` and gives its worker up. Call with the slots' mutex held.
    void give_up_slot(std::size_t i, std::chrono::steady_clock::time_point now,
                      GivenUp& given_up);
    // The running jobs past the time limit.
    void give_up_overrun_jobs(GivenUp& given_up);
    // The early preparation of the first page past the time limit, and the jobs of that page:
    // it was interpreted for a whole limit already, so it is given up as a job would be rather
    // than interpreted again from the start by the job that waited for the preparation.
    void give_up_slow_preparation(GivenUp& given_up);
    // Answers the wanted jobs given up with the time limit's message (their pages are not tried
    // again) and replaces their workers.
    void report_given_up(const GivenUp& given_up);

    // Holds the early parse's preparation to the page jobs' rules: stopped once the page it
    // prepares is not the most wanted, past the time limit, or when the renderer goes.
    void watch_early_preparation(std::span<const PageJob> wanted);

    // Starts a worker in the slot of one that ended, or in a new slot.
    bool spawn_worker(bool extra = false);
    // A job waits while every worker has been on one page longer than a short grace: one more
    // worker is started for it, so that slow pages do not hold up the pages queued behind them;
    // it takes the most wanted page waiting. Up to the thread bound run at once; each ends when
    // the queue empties.
    void add_worker_for_waiting_job();
    // Running workers neither extra nor given up. Call with the slots' mutex held.
    std::size_t active_regular_workers() const;
    // A worker given up on whose cancelled job then ended has given its thread back: another
    // takes its place, so that slow pages cannot use the workers up for the pages after them.
    void replace_ended_workers();
    // Whether every running worker was given up on long enough ago to count as hung.
    bool all_workers_hung();
    void wake_workers();
    // Releasing a renderer: its running jobs are cancelled and every worker told to retire,
    // then the workers' channels are cut and the shared request state closed.
    void cancel_all_jobs();
    void shutdown();
    std::optional<RenderResult> request_inline();

    std::unique_ptr<Core> core_;
};

// Runs on worker thread n until the renderer goes away or gives the worker up.
void worker_loop(std::size_t n, std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes,
                 RenderSettings settings, std::shared_ptr<RenderShared> shared,
                 std::shared_ptr<WakeChannel> wake, std::shared_ptr<RenderState> state,
                 SharedFlag stop);

// The answer for a page given up on before: it is not tried again.
RenderResult skipped_earlier(const PageJob& job);

inline constexpr const char* all_workers_timed_out_message =
    "all render workers exceeded their time limits; close and reopen the document to try again";

}  // namespace folionix::render

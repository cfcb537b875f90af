/*
 * Runs one render worker: it pops a job, publishes it in the worker's slot, makes sure a parsed
 * document is at hand, renders the page and stores the result. The slot is shared with the time
 * limit, so a worker that finds its slot emptied ends without storing anything. The document is
 * either shared between workers or private to one, and a crash retires the shared one. Slots and
 * parser state each have their own mutex, and parsing and rendering run with neither held here.
 */
#include <chrono>

#include <fmt/format.h>

#include "render/renderer.hpp"

namespace folionix::render {

namespace {

// While another worker parses the shared document, look at cancellation this often.
constexpr auto parse_wait_step = std::chrono::milliseconds(50);

// from_shared ties the context to the shared parser: once that is retired, the worker drops the
// context and obtains another.
struct WorkerContext {
    std::shared_ptr<ParsedDocument> document;  // none: parsing failed
    bool from_shared = false;
};

// Context lets the job go on, GaveUp means it went back to the queue and the worker lives on, End
// means the slot was taken and the thread must leave.
enum class Obtained { Context, GaveUp, End };

class Worker {
public:
    // base_settings_ is built from settings_, not from the parameter already moved away, so
    // settings_ must stay declared before it.
    Worker(std::size_t n, std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes,
           RenderSettings settings, std::shared_ptr<RenderShared> shared,
           std::shared_ptr<WakeChannel> wake, std::shared_ptr<RenderState> state, SharedFlag stop)
        : n_(n),
          engine_(std::move(engine)),
          bytes_(std::move(bytes)),
          settings_(std::move(settings)),
          shared_(std::move(shared)),
          wake_(std::move(wake)),
          state_(std::move(state)),
          stop_(std::move(stop)),
          base_settings_(interpreter_settings(settings_.layers, settings_.hide_comments)) {
        base_settings_.memory_limit = settings_.page_memory_limit;
        base_settings_.print_usage = settings_.print_usage;
    }

    void run();

private:
    // Empties this worker's slot; false when the time limit already took it (the worker ends).
    bool take_slot_back();
    bool extra() {
        std::lock_guard lock(shared_->slots_mutex);
        return shared_->slots[n_].extra;
    }
    // The worker passes 0 while it has no document, 1 on the shared one and 2 on its own. On false
    // run() ends the worker.
    bool set_timing(std::uint8_t timing) {
        return WorkerSlot::set_timing(shared_->slots_mutex, shared_->slots, n_, timing);
    }
    Obtained obtain_context(const PageJob& job, const SharedCancel& cancel);
    Obtained give_up(const PageJob& job);
    PageOutput run_job(const PageJob& job, const SharedCancel& cancel);

    std::size_t n_;
    std::shared_ptr<PageEngine> engine_;
    cos::SharedBuffer bytes_;
    RenderSettings settings_;
    std::shared_ptr<RenderShared> shared_;
    std::shared_ptr<WakeChannel> wake_;
    std::shared_ptr<RenderState> state_;
    SharedFlag stop_;
    InterpreterSettings base_settings_;
    // Kept from job to job, so that a worker doesn't parse again for each page.
    std::optional<WorkerContext> context_;
    std::shared_ptr<WarningCollector> warnings_ = std::make_shared<WarningCollector>();
};

// Test and emptying share one lock, so the time limit can't take the job between them.
bool Worker::take_slot_back() {
    std::lock_guard lock(shared_->slots_mutex);
    if (n_ >= shared_->slots.size() || !shared_->slots[n_].job) return false;
    WorkerSlot& slot = shared_->slots[n_];
    // The thread's identity stays with the slot; only the job's part is emptied.
    slot = WorkerSlot{.clock = slot.clock, .finished = std::move(slot.finished), .extra = slot.extra};
    return true;
}

// The slot comes first: a job already taken from it is no longer this worker's to put back.
Obtained Worker::give_up(const PageJob& job) {
    if (!take_slot_back()) return Obtained::End;
    state_->requeue(job);
    return Obtained::GaveUp;
}

// Walks the shared parser's states until there is a document to use or a private parse is called
// for. The first worker to arrive parses for the others, which wait. A null document still counts
// as a context, and run_job then reports the failure.
Obtained Worker::obtain_context(const PageJob& job, const SharedCancel& cancel) {
    SharedParser& parser = shared_->parser;
    std::optional<WorkerContext> found;
    bool parse_private = false;
    const bool extra_worker = extra();
    {
        std::unique_lock lock(parser.mutex);
        while (!found && !parse_private) {
            // Tested on each turn, so a waiting worker notices a cancel within about 50 ms. A wake
            // message swallowed here loses no work, since run() looks in the queue before it waits
            // again.
            if (cancel->load() || stop_->load() ||
                wake_->try_receive() == WakeChannel::Received::Disconnected) {
                // give_up locks the slots, so the parser's mutex is let go first and the two are
                // not held together.
                lock.unlock();
                return give_up(job);
            }
            switch (parser.status) {
                case ParserStatus::NotStarted: {
                    // Set before unlocking, so that other workers wait for this parse instead of
                    // starting their own.
                    parser.status = ParserStatus::Parsing;
                    std::shared_ptr<EarlyParse> early = std::move(parser.early);
                    lock.unlock();
                    // A parse started while the document opened is this one's, once it ends;
                    // when it failed the document is parsed here as if it had never been.
                    std::shared_ptr<ParsedDocument> doc = early ? early->wait() : nullptr;
                    early.reset();
                    if (!doc) doc = parse_document(*engine_, bytes_, settings_.password);
                    lock.lock();
                    // The status may have changed while the lock was open. If it is still Parsing
                    // the outcome is published, even a null document; if the parser was retired
                    // meanwhile, this worker parses for itself.
                    if (parser.status == ParserStatus::Parsing) {
                        parser.status = ParserStatus::Ready;
                        parser.document = doc;
                        found = WorkerContext{std::move(doc), true};
                    } else if (parser.status == ParserStatus::Retired) {
                        parse_private = true;
                    } else {
                        found = WorkerContext{nullptr, false};
                    }
                    parser.changed.notify_all();
                    break;
                }
                case ParserStatus::Parsing:
                    // The wait releases the mutex, so the parsing worker can publish. After a wake
                    // or a timeout the loop judges the state afresh.
                    parser.changed.wait_for(lock, parse_wait_step);
                    break;
                case ParserStatus::Ready:
                    // An extra worker is there because the others are stuck on slow pages; on
                    // their document it would wait for them at its lock.
                    if (extra_worker) parse_private = true;
                    else found = WorkerContext{parser.document, true};
                    break;
                case ParserStatus::Retired:
                    parse_private = true;
                    break;
                case ParserStatus::RetiredEarly:
                    found = WorkerContext{nullptr, false};
                    break;
            }
        }
    }
    // Done after the parser's lock is released, so a slow private parse holds up nobody else.
    if (parse_private) {
        found = set_timing(0) ? WorkerContext{parse_document(*engine_, bytes_, settings_.password),
                                              false}
                              : WorkerContext{nullptr, false};
    }
    if (cancel->load() || stop_->load()) return give_up(job);
    context_ = std::move(found);
    return Obtained::Context;
}

PageOutput Worker::run_job(const PageJob& job, const SharedCancel& cancel) {
    try {
        // The parser can be retired between obtaining the document and this point. That is an
        // ordinary failure, not a crash, so it doesn't get the page skipped.
        if (context_->from_shared && !shared_->parser.alive->load()) {
            return PageOutput::failure("the shared parser was retired");
        }
        if (!context_->document) return PageOutput::failure(unparsable_message);
        InterpreterSettings settings = base_settings_;
        settings.cancel = cancel;
        settings.backlog = state_->queued();
        settings = job_settings(settings, warnings_);
        if (job.tag & print_usage_tag_bit) settings.print_usage = true;
        // Drops what is left from before, so the warnings run() collects belong to this job.
        warnings_->take();
        const std::optional<ReadingColors> colors =
            (job.tag & own_colours_tag_bit) ? std::nullopt : settings_.reading_colors;
        return engine_->run_page_job(*context_->document, settings, settings_.exact_scale, colors,
                                     job);
    } catch (...) {
        // Jobs count pages from 0 and the message from 1, so page 0 is reported as page 1.
        return PageOutput::failure(fmt::format("renderer crashed on page {}: {}", job.page + 1,
                                               panic_message(std::current_exception())),
                                   true);
    }
}

void Worker::run() {
    {
        // Must run on the worker's own thread, because of_this_thread reads the clock of its
        // caller.
        std::lock_guard lock(shared_->slots_mutex);
        shared_->slots[n_].clock = ThreadClock::of_this_thread();
    }
    for (;;) {
        if (context_ && context_->from_shared && !shared_->parser.alive->load()) context_.reset();
        std::optional<PageJob> job = state_->pop_job();
        if (!job) {
            // An extra worker leaves as soon as the queue is empty; the others sleep until they
            // are woken.
            if (extra()) return;
            if (wake_->wait() == WakeChannel::Received::Disconnected) return;
            continue;
        }
        if (state_->discard_if_unwanted(*job)) continue;
        SharedCancel cancel = make_cancel_flag();
        SharedFlag valid = make_flag(true);
        if (shared_->is_skipped(*job)) {
            if (state_->store_result(skipped_earlier(*job), {})) return;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        {
            // Job, clocks and flags are written under one lock, so another thread holding it
            // doesn't see a half-filled slot.
            std::lock_guard lock(shared_->slots_mutex);
            WorkerSlot& slot = shared_->slots[n_];
            slot.job = *job;
            slot.start_clocks();
            slot.cancel = cancel;
            slot.valid = valid;
            slot.timing = !context_ ? 0 : (context_->from_shared ? 1 : 2);
        }
        // Asked again because the job may have become unwanted after the first check, before the
        // slot showed it.
        if (state_->discard_if_unwanted(*job)) {
            if (!take_slot_back()) return;
            continue;
        }
        if (!context_) {
            const Obtained obtained = obtain_context(*job, cancel);
            if (obtained == Obtained::End) return;
            if (obtained == Obtained::GaveUp) continue;
        }
        if (!set_timing(context_->from_shared ? 1 : 2)) return;
        if (state_->discard_if_unwanted(*job)) {
            if (!take_slot_back()) return;
            continue;
        }
        PageOutput output = run_job(*job, cancel);
        std::vector<std::string> warnings = warnings_->take();
        // The slot is emptied before the result is stored. If the job was taken from it meanwhile,
        // the output is dropped and the worker ends.
        if (!take_slot_back()) return;
        const bool crashed = output.error && output.crashed;
        if (crashed) {
            // Done even when the crash came from a private document.
            shared_->parser.retire();
            // Only a page whose crash is reported stays skipped: one let go or cancelled
            // meanwhile may have failed by the cancel, and is tried again when asked for.
            if (valid->load() && !cancel->load()) shared_->skip(*job);
        }
        // A page drawn from the shared document also depends on the parser's alive flag. A crash
        // report leaves it out, as this worker has just retired that parser itself.
        ValidityFlags flags{valid};
        if (context_->from_shared && !crashed) flags.push_back(shared_->parser.alive);
        RenderResult result =
            RenderResult::finish(*job, start, std::move(output), std::move(warnings));
        if (context_->from_shared && !shared_->parser.alive->load()) context_.reset();
        if (state_->store_result(std::move(result), std::move(flags))) return;
    }
}

}  // namespace

// The Worker lives on this thread's stack, and its shared pointers keep the engine and shared
// state alive until run() returns.
void worker_loop(std::size_t n, std::shared_ptr<PageEngine> engine, cos::SharedBuffer bytes,
                 RenderSettings settings, std::shared_ptr<RenderShared> shared,
                 std::shared_ptr<WakeChannel> wake, std::shared_ptr<RenderState> state,
                 SharedFlag stop) {
    Worker worker(n, std::move(engine), std::move(bytes), std::move(settings), std::move(shared),
                  std::move(wake), std::move(state), std::move(stop));
    worker.run();
}

}  // namespace folionix::render

// The module's side of the script thread: the engine's start, the context, and one run of each
// kind in a fresh global. The thread itself and its waiting caller are the program's
// (js/engine_thread.cpp), which reaches these through the table of js/engine_entry.hpp.
#include "js/engine_entry.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "js/host/big_int_digits.hpp"
#include "js/host/big_int_reading.hpp"
#include "js/host/engine_allocations.hpp"
#include "js/host/install.hpp"
#include "js/host/json_parse.hpp"
#include "js/host/stoppable_division.hpp"
#include "js/host/stoppable_reading.hpp"
#include "js/host/string_normalize.hpp"
#include "js/host/string_search.hpp"
#include "js/host/support.hpp"
#include "js/host/uncounted_built_ins.hpp"
#include "js/host/xfa_run.hpp"
#include "js/native_test_step.hpp"

namespace folionix::js {
namespace {

constexpr std::size_t kScriptStackQuota = std::size_t{8} << 20;
// Below this much native stack a run has made too few calls to be near its call limit: a script
// call takes 48 to 200 bytes, the engine's frames under the first call a few kilobytes.
constexpr std::size_t kShallowStack = std::size_t{8} << 10;

// How many interrupt calls apart the run's bound looks at the engine's collected heap again.
constexpr std::uint64_t kCellLookEvery = 1024;

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

// How far the native stack has grown since the run began. Every script call takes some of it, so
// a script this close to its start is far from the call limit and its stack need not be counted.
std::size_t native_stack_used(const RunSlot& slot) {
    const char here = 0;
    const auto position = reinterpret_cast<std::uintptr_t>(&here);
    return slot.stack_base > position ? slot.stack_base - position : 0;
}

// Whether the running script is more than `limit` calls deep. The engine's own limit is its
// stack quota, far deeper than a form script needs, so the depth is counted from the stack.
bool calls_deeper_than(JSContext* cx, std::size_t limit) {
    JS::RootedObject frame(cx);
    if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(limit + 1)))) {
        JS_ClearPendingException(cx);
        return false;
    }
    std::size_t depth = 0;
    JS::RootedObject parent(cx);
    while (frame) {
        ++depth;
        JS::GetSavedFrameParent(cx, nullptr, frame, &parent);
        frame = parent;
    }
    return depth > limit;
}

// Fires at loop heads and function entries while it keeps asking to be called again: the count
// of the script's own calls is the run's loop budget (loop_count.hpp), the caller's flag its
// clock, and the stack at each call its depth.
//
// The run asks for its next call without urgency: a regular expression gives up its match at
// an urgent request and starts it again, and after a few such restarts fails as too much
// recursion, so only a stop (request_interrupt) is urgent. The engine then also breaks off a
// backtracking match at once, and the stop ends the run there.
bool on_interrupt(JSContext* cx) {
    RunSlot* slot = run_slot(cx);
    if (slot == nullptr) return true;
    if (slot->stopped != StopReason::None) return false;
    if (slot->clock_expired.load(std::memory_order_relaxed)) {
        slot->stopped = StopReason::Clock;
        return false;
    }
    ++slot->ticks;
    if (slot->loops.passed(cx, slot->limits.loop_limit, slot->texts)) {
        slot->stopped = StopReason::Loops;
        return false;
    }
    if (AllocationAccount* account = thread_account()) {
        if (slot->ticks % kCellLookEvery == 1)
            account->set_cell_bytes(JS_GetGCParameter(cx, JSGC_BYTES));
        if (account->wants_collection() || account->over_limit()) {
            JS_GC(cx);
            account->set_cell_bytes(JS_GetGCParameter(cx, JSGC_BYTES));
            account->collected();
        }
        if (account->over_limit()) {
            slot->stopped = StopReason::Memory;
            return false;
        }
    }
    if (native_stack_used(*slot) > kShallowStack &&
        calls_deeper_than(cx, slot->limits.recursion_limit)) {
        slot->stopped = StopReason::Recursion;
        return false;
    }
    JS_RequestInterruptCallbackCanWait(cx);
    return true;
}

// The bound on what the engine makes, for as long as the run lasts; what it leaves behind is
// collected after it, unbounded.
class BoundedRun {
  public:
    BoundedRun(RunSlot& slot, std::uint64_t limit) : account_(thread_account()) {
        if (account_ != nullptr) account_->start_run(limit, &slot.clock_expired);
    }
    ~BoundedRun() { end(); }
    void end() {
        if (account_ != nullptr) account_->end_run();
        account_ = nullptr;
    }
    BoundedRun(const BoundedRun&) = delete;
    BoundedRun& operator=(const BoundedRun&) = delete;

  private:
    AllocationAccount* account_;
};

// A run stopped for its memory is collected at once, so that what it built is given back before
// anything else needs the memory; otherwise the engine collects when it sees fit.
void collect_after(JSContext* cx, const RunSlot& slot) {
    if (slot.stopped == StopReason::Memory) JS_GC(cx);
    else JS_MaybeGC(cx);
}

// The engine reports an allocation it could not make here, before the failure unwinds the run;
// one refused after the run was told to stop is the clock's.
void on_out_of_memory(JSContext* cx, void*) {
    RunSlot* slot = run_slot(cx);
    if (slot == nullptr || slot->stopped != StopReason::None) return;
    slot->stopped = slot->clock_expired.load(std::memory_order_relaxed) ? StopReason::Clock
                                                                         : StopReason::Memory;
}

bool init() {
    // Before the engine's start, so that every block it makes for a run is seen by the wrappers.
    route_engine_allocations();
    // Before any engine code runs, since its code is rewritten; without them (another build of
    // the engine) a long conversion of a BigInt to its digits or from a text (in a comparison, a
    // typed array's element) outlasts a stop and is given up on after the grace.
    install_stoppable_division();
    install_stoppable_reading();
    if (!JS_Init()) return false;
    mark_value_arenas();
    return true;
}

void shut_down() { JS_ShutDown(); }

// The context and its account go together: the thread's account is that of its one context.
void destroy_context(JSContext* cx) {
    AllocationAccount* account = thread_account();
    set_thread_account(nullptr);
    JS_DestroyContext(cx);
    if (account == nullptr) return;
    forget_account(account);
    delete account;
}

JSContext* make_context(std::uint64_t heap_limit) {
    set_thread_account(new AllocationAccount());
    JSContext* cx = JS_NewContext(static_cast<uint32_t>(heap_limit));
    if (!cx) {
        AllocationAccount* account = thread_account();
        set_thread_account(nullptr);
        forget_account(account);
        delete account;
        return nullptr;
    }
    JS_SetGCParameter(cx, JSGC_MAX_BYTES, static_cast<uint32_t>(heap_limit));
    JS_SetNativeStackQuota(cx, kScriptStackQuota);
    JS::SetOutOfMemoryCallback(cx, on_out_of_memory, nullptr);
    if (!JS::InitSelfHostedCode(cx) || !JS_AddInterruptCallback(cx, on_interrupt)) {
        destroy_context(cx);
        return nullptr;
    }
    return cx;
}

void request_interrupt(JSContext* cx) { JS_RequestInterruptCallback(cx); }

bool evaluate(JSContext* cx, std::string_view source, const char* name,
              JS::MutableHandleValue result) {
    JS::CompileOptions options(cx);
    options.setFileAndLine(name, 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) return false;
    return JS::Evaluate(cx, options, text, result);
}

// The tests' step (js/native_test_step.hpp), as it is set when the run calls it.
bool call_native_test_step(JSContext*, JS::CallArgs& args) {
    if (NativeTestStep step = native_test_step()) step();
    args.rval().setUndefined();
    return true;
}

bool install_native_test_step(JSContext* cx, JS::HandleObject global) {
    return native_test_step() == nullptr ||
           JS_DefineFunction(cx, global, "nativeTestStep", native<call_native_test_step>, 0, 0);
}

// The scripts of one run in its global; false with the failure pending or the slot stopped.
bool run_scripts(JSContext* cx, JS::HandleObject global, const ScriptJob& job,
                 ScriptOutcome& out) {
    if (!JS::InitRealmStandardClasses(cx) || !install_bounded_searches(cx) ||
        !install_bounded_big_int_digits(cx) || !install_bounded_big_int_reading(cx) ||
        !install_bounded_normalize(cx) || !install_bounded_json_parse(cx) ||
        !install_uncounted_built_ins(cx))
        return false;
    JS::RootedObject event(cx);
    if (!install_host(cx, global, job.event, &event) || !install_native_test_step(cx, global))
        return false;
    JS_RequestInterruptCallbackCanWait(cx);
    JS::RootedValue result(cx);
    // Each text under a name of its own, so that the loop count finds the one a place is in.
    RunSlot& slot = *run_slot(cx);
    for (std::size_t i = 0; i < job.document.scripts.size(); ++i) {
        const std::string name = "document script " + std::to_string(i + 1);
        slot.texts.add(name, job.document.scripts[i]);
        if (!evaluate(cx, job.document.scripts[i], name.c_str(), &result)) return false;
    }
    slot.texts.add("script", job.script);
    if (!evaluate(cx, job.script, "script", &result)) return false;
    std::optional<std::string> completion;
    if (!result.isUndefined()) {
        std::string text;
        if (!to_text(cx, result, text)) return false;
        completion = std::move(text);
    }
    JS::RootedValue read(cx);
    if (!JS_GetProperty(cx, event, "rc", &read)) return false;
    const bool rc = JS::ToBoolean(read);
    std::string text;
    if (!JS_GetProperty(cx, event, "value", &read) || !to_text(cx, read, text)) return false;
    // A value the script gave the event becomes its field's: charged as one set on the field.
    std::int64_t charged = 0;
    if (text != job.event.value && !charge_handed_over(cx, text.size(), charged)) return false;
    out.value = std::move(text);
    if (!JS_GetProperty(cx, event, "change", &read) || !to_text(cx, read, text)) return false;
    out.change = std::move(text);
    out.rc = rc;
    out.completion = std::move(completion);
    return true;
}

ScriptOutcome run(JSContext* cx, RunSlot& slot, const ScriptJob& job) {
    const char base = 0;
    slot.stack_base = reinterpret_cast<std::uintptr_t>(&base);
    slot.limits = job.limits;
    BoundedRun bounded(slot, job.limits.heap_limit_bytes);
    HostState& state = slot.state;
    state.fields = job.fields;
    state.file_name = job.document.file_name;
    state.info = job.document.info;
    state.authors = job.document.authors;
    state.page_count = job.document.page_count;
    state.current_page = job.document.current_page;
    ScriptOutcome out;
    out.value = job.event.value;
    out.change = job.event.change;
    JS_SetContextPrivate(cx, &slot);
    {
        JS::RealmOptions options;
        JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr,
                                                       JS::FireOnNewGlobalHook, options));
        bool ok = global != nullptr;
        if (ok) {
            JSAutoRealm realm(cx, global);
            ok = run_scripts(cx, global, job, out);
            if (!ok) out.error = failure_text(cx, slot);
        } else {
            out.error = failure_text(cx, slot);
        }
    }
    JS_SetContextPrivate(cx, nullptr);
    if (out.error) {
        out.rc = true;
        out.completion.reset();
    }
    // Only the clock turns the document's scripts off: a script stopped by its loop count ends
    // with its own error, and the others keep running.
    out.timed_out = slot.stopped == StopReason::Clock;
    // Moved, not copied: the values a script handed to fields may take most of its budget.
    for (const std::size_t index : state.changed_fields) {
        out.changed_fields.push_back(std::move(state.fields[index]));
    }
    out.alerts = std::move(state.alerts);
    out.console = std::move(state.console);
    out.effects = std::move(state.effects);
    out.dropped = state.dropped;
    bounded.end();
    collect_after(cx, slot);
    return out;
}

xfa::Answer run_xfa(JSContext* cx, RunSlot& slot, const xfa::Request& request, xfa::Dom& dom,
                    const std::function<void()>& started) {
    const char base = 0;
    slot.stack_base = reinterpret_cast<std::uintptr_t>(&base);
    slot.limits.loop_limit = request.step_limit;
    BoundedRun bounded(slot, slot.limits.heap_limit_bytes);
    JS_SetContextPrivate(cx, &slot);
    xfa::Answer answer = xfa::run_javascript(cx, slot, request, dom, started);
    JS_SetContextPrivate(cx, nullptr);
    bounded.end();
    collect_after(cx, slot);
    return answer;
}

constexpr EngineEntry kEntry = {init,    shut_down, make_context, destroy_context,
                                request_interrupt, run, run_xfa};

}  // namespace
}  // namespace folionix::js

extern "C" [[gnu::visibility("default")]] const folionix::js::EngineEntry*
folionix_script_engine() {
    return &folionix::js::kEntry;
}

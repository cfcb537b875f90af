#pragma once

// What the script host module (the files of js/host, linked against the JavaScript engine)
// gives the program: one table of plain function pointers, so that no C++ name of the engine
// is looked up across the boundary. The script thread calls every entry on itself, except
// `request_interrupt`, which the waiting caller calls to stop a run.

#include <cstdint>
#include <functional>

#include "js/engine_thread.hpp"
#include "js/host/host_state.hpp"

struct JSContext;

namespace folionix::js {

struct EngineEntry {
    bool (*init)();  // the engine's process-wide start; false when it failed
    void (*shut_down)();
    // A context with its heap limit, stack quota and interrupt callback; null when it failed.
    JSContext* (*make_context)(std::uint64_t heap_limit_bytes);
    void (*destroy_context)(JSContext* cx);
    // Asks the running script to call the interrupt callback soon, urgently enough to break off
    // a regular expression's match; safe from any thread.
    void (*request_interrupt)(JSContext* cx);
    // One AcroForm run in a fresh global, its answers in the outcome also after it failed.
    ScriptOutcome (*run)(JSContext* cx, RunSlot& slot, const ScriptJob& job);
    // One JavaScript XFA run over the program's arena (see xfa::run_javascript).
    xfa::Answer (*run_xfa)(JSContext* cx, RunSlot& slot, const xfa::Request& request,
                           xfa::Dom& dom, const std::function<void()>& started);
};

// The module's one exported function, giving its table.
inline constexpr const char* kEngineEntrySymbol = "folionix_script_engine";
using EngineEntryFunction = const EngineEntry* (*)();

}  // namespace folionix::js

#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "js/host/loop_count.hpp"
#include "js/script_records.hpp"

namespace folionix::js {

namespace xfa {
class Dom;
struct HostRoots;
}  // namespace xfa

// What the natives of one run read and record. Output past the caps is counted, not kept, so a
// script that alerts in a loop cannot fill the process's memory.
// At most this many field names over all the reset requests of a run.
inline constexpr std::size_t kMaxResetNames = 100000;

struct HostState {
    std::vector<FieldSnapshot> fields;
    std::vector<std::string> alerts;
    std::vector<std::string> console;
    std::vector<Effect> effects;
    std::string file_name;
    std::vector<std::pair<std::string, std::string>> info;
    std::vector<std::string> authors;  // listed by the XMP metadata
    std::uint64_t page_count = 0;
    std::uint64_t current_page = 0;
    std::set<std::size_t> changed_fields;
    // What each field's values set by this run are charged to its bound, by the field's name.
    std::map<std::string, std::int64_t, std::less<>> handed_over;
    std::uint64_t dropped = 0;
    std::size_t reset_names = 0;  // names carried by the reset effects so far

    void alert(std::string_view text);
    void println(std::string_view text);
    void effect(Effect effect);
    // The position of the first field of this exact name.
    std::optional<std::size_t> field_index(std::string_view name) const;
};

enum class StopReason : std::uint8_t { None, Clock, Loops, Recursion, Internal, Memory };

// One run as the engine's natives and interrupt callback see it, kept in the context's private
// slot while the run lasts.
struct RunSlot {
    HostState state;
    RunLimits limits;
    std::uint64_t ticks = 0;  // calls of the run's interrupt
    LoopCount loops;
    ScriptTexts texts;  // what the run evaluates, for the loop count to read its places from
    std::uintptr_t stack_base = 0;  // the native stack's position when the run began
    std::atomic<bool> clock_expired{false};  // set by the waiting caller
    StopReason stopped = StopReason::None;
    int readers = 0;
    bool writer = false;
    // An XFA run's arena and the objects its natives build node objects with; none otherwise.
    xfa::Dom* dom = nullptr;
    xfa::HostRoots* xfa_roots = nullptr;
};

}  // namespace folionix::js

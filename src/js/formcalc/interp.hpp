#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "js/formcalc/error.hpp"
#include "js/formcalc/form_access.hpp"
#include "js/formcalc/syntax.hpp"
#include "js/formcalc/value.hpp"

namespace folionix::js::formcalc {

// Work bounds of one run, each with its own message.
inline constexpr std::uint64_t kMaxSteps = 5'000'000;
inline constexpr std::size_t kMaxListLength = 100'000;
inline constexpr std::size_t kMaxTextBytes = 1'048'576;

struct EventTexts {
    std::string name;
    std::string new_text;
    std::string prev_text;
};

using Scope = std::unordered_map<std::string, Value>;

// The context of one FormCalc run. The session that runs a script fills in the budgets; every
// counter covers the whole run, function calls and Eval included.
struct Interp {
    explicit Interp(FormAccess& form_access) : form(form_access) {}

    FormAccess& form;
    std::vector<Scope> scopes = std::vector<Scope>(1);  // the global scope first, innermost last
    // User functions by their name in ASCII lower case; shared so that a running call keeps its
    // definition when a later func statement replaces it.
    std::unordered_map<std::string, std::shared_ptr<const FuncDef>> functions;
    EventTexts event;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::uint64_t steps = 0;
    std::uint64_t loop_budget = 1'000'000;
    std::uint64_t depth = 0;
    std::uint64_t max_depth = 128;  // the session keeps it within 8..128
    bool stop = false;              // set by exit inside a user function
    // Set from another thread when the user stops the run; looked at with every charge.
    const std::atomic<bool>* interrupted = nullptr;
};

enum class Flow : std::uint8_t { Normal, Break, Continue, Return, Exit };

// How a block ended, the value a return gave and the value of its last statement that had one.
struct BlockOutcome {
    Flow flow = Flow::Normal;
    Value returned;
    Value last;
};

Result<BlockOutcome> exec_block(Interp& interp, const Block& block);

// The script's result: the last value of its top-level block, node references replaced by the
// nodes' values.
Result<Value> run_script(Interp& interp, const Block& block);

// Adds steps to the run's count; fails with "the script ran too long" past kMaxSteps or, checked
// once per 256 steps, past the deadline, and with "the script was stopped" once interrupted.
Result<void> charge(Interp& interp, std::uint64_t steps);

// Steps that handling a value costs: one per 256 bytes of its texts (node values included) and
// 16 bytes per list element.
std::uint64_t value_cost(const FormAccess& form, const Value& value);

}  // namespace folionix::js::formcalc

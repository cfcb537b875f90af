#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "js/script_records.hpp"
#include "js/xfa/run_formcalc.hpp"

namespace folionix::js {

// One run as handed to the script thread; everything is borrowed until the run has ended.
struct ScriptJob {
    std::string_view script;
    const Event& event;
    const DocumentData& document;
    const std::vector<FieldSnapshot>& fields;
    RunLimits limits;
};

// Runs the job on the process's script thread and waits for it; the error says why the thread
// could not be started. A run past its time limit is told to stop; one that has not stopped
// within the limits' grace is abandoned with its error set and `timed_out`.
std::expected<ScriptOutcome, std::string> run_on_script_thread(const ScriptJob& job);

// Runs an XFA script (FormCalc or JavaScript) on the script thread and waits: at most 10 s
// until the script starts, then its time limit. A script past its limit is stopped and answered
// as abandoned. Never fails: every failure is the answer's error.
xfa::Answer run_xfa_on_script_thread(xfa::Request request, xfa::DocumentFacts facts);

}  // namespace folionix::js

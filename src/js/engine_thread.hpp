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
// could not be started.
std::expected<ScriptOutcome, std::string> run_on_script_thread(const ScriptJob& job);

// One XFA script as handed to the script thread, borrowed until the run has ended.
struct XfaJob {
    const xfa::Request& request;
    const xfa::DocumentFacts& facts;
};

// Runs an XFA script (FormCalc or JavaScript) on the script thread and waits: at most 10 s
// until the script starts, then its time limit. A script past its limit is stopped and answered
// as abandoned. Never fails: every failure is the answer's error.
xfa::Answer run_xfa_on_script_thread(const xfa::Request& request, const xfa::DocumentFacts& facts);

}  // namespace folionix::js

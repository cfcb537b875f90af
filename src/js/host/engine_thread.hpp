#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "js/script_records.hpp"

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

}  // namespace folionix::js

#pragma once

#include <string_view>
#include <vector>

#include "js/script_records.hpp"

namespace folionix::js {

// Runs one AcroForm script for one event: the document-level scripts first, then the event's,
// on the script thread, within the limits. Never fails: every failure is the outcome's error,
// and a failed run keeps the event's value and change as given.
ScriptOutcome run_script(std::string_view script, const Event& event,
                         const DocumentData& document, const std::vector<FieldSnapshot>& fields,
                         const RunLimits& limits = {});

}  // namespace folionix::js

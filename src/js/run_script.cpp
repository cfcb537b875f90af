/*
 * Refuses a run before it reaches the script thread when the event's script or a document-level
 * one does not pass check_source, so that none of them has run by then. Errors of the thread
 * itself become outcomes too.
 */
#include "js/run_script.hpp"

#include "js/check_source.hpp"
#include "js/engine_thread.hpp"

namespace folionix::js {
namespace {

// Everything but these three stays at its default: no effects, no changed fields.
ScriptOutcome failed(const Event& event, std::string message) {
    ScriptOutcome out;
    out.value = event.value;
    out.change = event.change;
    out.error = std::move(message);
    return out;
}

}  // namespace

ScriptOutcome run_script(std::string_view script, const Event& event,
                         const DocumentData& document, const std::vector<FieldSnapshot>& fields,
                         const RunLimits& limits) {
    if (auto checked = check_source(script); !checked) return failed(event, checked.error());
    for (const std::string& source : document.scripts) {
        if (auto checked = check_source(source); !checked) return failed(event, checked.error());
    }
    auto outcome = run_on_script_thread(ScriptJob{script, event, document, fields, limits});
    if (!outcome) return failed(event, std::move(outcome.error()));
    return std::move(*outcome);
}

}  // namespace folionix::js

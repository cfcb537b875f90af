#pragma once

#include <cstdint>

#include "engine/commands/script_report.hpp"

namespace folionix::ui {
struct App;
}

// What a document's scripts asked of the interface, carried out on the interface thread.
namespace folionix::ui::js {

// Alerts, console output and errors of the document's scripts, and their requests: printing,
// going to a page, opening an address (after its check and the user's consent), a form
// submission (only a notice: nothing is sent) and Save As. The last alert ends as the status
// message. Requests for a document no tab shows change no view.
void apply_script_effects(App& app, std::uint64_t document_id,
                          const engine::js::ScriptReport& effects);

// The script console's Run on the current tab's document: the input is echoed trimmed, run as
// typed, and its effects, error or value reach the console. Blank input does nothing at all.
void run_console_input(App& app);

}  // namespace folionix::ui::js

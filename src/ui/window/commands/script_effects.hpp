#pragma once

#include <cstdint>
#include <string_view>

#include "engine/commands/field_action.hpp"
#include "engine/commands/script_report.hpp"

namespace folionix::ui {
struct App;
}

// What a document's scripts asked of the interface, carried out on the interface thread.
namespace folionix::ui::js {

// Alerts, console output and errors of the document's scripts, and their requests: printing,
// going to a page, opening an address (after its check and the user's consent), a form
// submission (only a notice: nothing is sent) and Save As. Every alert goes into the status
// history and the last ends as the status message, after any notice of a stopped script.
// Requests for a document no tab shows change no view.
void apply_script_effects(App& app, std::uint64_t document_id,
                          const engine::js::ScriptReport& effects);

// A field, page or document action's run: the tab follows what it changed, and its effects
// are applied with its own error as the only error.
void apply_action_run(App& app, std::uint64_t document_id, engine::js::ActionRun run);

// The script console's Run on the current tab's document: the input is echoed trimmed, run as
// typed, and its effects, error or value reach the console. Blank input does nothing at all.
void run_console_input(App& app);

// A form field's JavaScript action, started on the page: what it changed is one undoable step,
// its effects and error are applied, and a script that cannot run says why in the status line.
void run_field_script(App& app, std::uint64_t document_id, std::string_view field,
                      std::string_view script);

// The script of one of the current document's own actions ("WP" before printing), when it has
// one and scripts may run.
void run_document_action(App& app, std::string_view trigger);

// What the current document's scripts showed and asked for since the last frame (its opening
// scripts among them); other documents keep theirs until they are shown.
void take_script_effects(App& app);
// Tells the session which page each document's tab shows, for the scripts that read it, and
// runs the front document's opening and page actions when that page changes.
void note_shown_pages(App& app);

}  // namespace folionix::ui::js

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/commands/script_report.hpp"
#include "cos/document.hpp"
#include "engine/error.hpp"

namespace folionix::engine {
class Engine;
}

namespace folionix::engine::js {

// What one field action or console script did, for the interface to show.
struct ActionRun {
    std::optional<std::string> script_error;  // the script ended with this error
    std::optional<std::string> value;         // its completion value, when it produced one
    ScriptReport report;                      // alerts, console lines and requests
    bool rc = true;
    // With Commit::ByCaller: the step "Run JavaScript" the caller commits, none when the run
    // changed nothing.
    std::optional<EditOp> to_commit;
};

// Who commits what a run changed: the run, before it returns, or its caller, who can make a
// change of long values on a worker while the window goes on.
enum class Commit : std::uint8_t { Here, ByCaller };

// Runs a field's JavaScript action ("Mouse Up" on the named field) or, with no field, a script
// against the document ("Console"). What the script changed in fields and the resets it asked
// for are committed as one undoable step "Run JavaScript"; nothing is committed when it changed
// nothing. Fails when scripts are off or the document cannot be edited.
Result<ActionRun> run_field_action(Engine& engine, std::uint64_t document_id,
                                   std::string_view script,
                                   std::optional<std::string_view> target,
                                   Commit commit = Commit::Here);

// A script the user typed into the console, run against the document as "Console" of the "Doc".
// It runs while the form's own scripts are off after one ran too long, and however it ends
// (stopped by the user, or past its time) it leaves them as they were.
Result<ActionRun> run_console_script(Engine& engine, std::uint64_t document_id,
                                     std::string_view script);

// The same for a script started by another event: a widget's ("Page Open" of its field
// `target`) or, with no target, one of type `event_type` ("Open" of a "Page" or of the "Doc").
// Only a "Mouse Up" on a push button may print, save or open an address.
Result<ActionRun> run_action_script(Engine& engine, std::uint64_t document_id,
                                    std::string_view script,
                                    std::optional<std::string_view> target,
                                    std::string_view event_name, std::string_view event_type,
                                    Commit commit = Commit::Here);

// The JavaScript of one of the document's own actions (its /AA entry: "WC" will close, "WS" will
// save, "DS" did save, "WP" will print, "DP" did print); none when it has no such script.
std::optional<std::string> document_action_script(const cos::Document& document,
                                                  std::string_view trigger);

}  // namespace folionix::engine::js

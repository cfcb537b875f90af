#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"
#include "forms/document_scripts.hpp"
#include "ui/dialogs/script_panes.hpp"

// The JavaScript Console's transcript and the Document JavaScripts editor: what a run appends,
// and which edit Save and Delete make.
namespace folionix::ui::dialogs {

struct JsConsole {
    std::string input;                // not cleared by running
    std::vector<std::string> output;  // emptied only by "Clear"
};

// The name and script being edited in Document JavaScripts.
using DocumentScriptEditor = DocumentScript;

// The transcript keeps at most this many lines; the oldest go first, so a script that prints
// in a loop can't grow the window's memory without end.
inline constexpr std::size_t kMaxConsoleLines = 1000;

// The engine's answer to one console run: an error of the engine, or the script's own error or
// completion value.
struct ConsoleRun {
    std::optional<std::string> engine_error;
    std::optional<std::string> script_error;
    std::optional<std::string> value;
};

// Appends the echo line of a run ("> " and the trimmed input); false, appending nothing, for
// blank input.
bool echo_console_input(JsConsole& console);
// Appends what a run answered: "Error: " lines, or the completion value.
void append_console_result(JsConsole& console, const ConsoleRun& run);

// The engine's refusal while scripts are turned off.
inline constexpr std::string_view scripts_turned_off = "JavaScript is turned off (Preferences ▸ JavaScript)";

// Save: the name and script, or none for an empty name.
std::optional<engine::EditOp> save_script_edit(const DocumentScriptEditor& editor);
// Delete: the name when a listed script has exactly it, or none.
std::optional<engine::EditOp> delete_script_edit(const DocumentScriptEditor& editor,
                                                 const std::vector<::folionix::forms::DocumentScript>& listed);


}  // namespace folionix::ui::dialogs

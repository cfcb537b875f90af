/*
 * Keeps the console transcript and builds the edits that save or delete a document script. For a
 * run, echo_console_input comes first and its result tells whether there is anything to run;
 * append_console_result then adds the answer. Both write through append_line, which enforces the
 * line limit.
 */
#include "ui/dialogs/scripts_rules.hpp"

#include <algorithm>

#include "base/white_space.hpp"

namespace folionix::ui::dialogs {

namespace {

void append_line(JsConsole& console, std::string line) {
    console.output.push_back(std::move(line));
    // Erasing from the front leaves exactly the newest kMaxConsoleLines entries.
    if (console.output.size() > kMaxConsoleLines)
        console.output.erase(console.output.begin(),
                             console.output.end() - static_cast<std::ptrdiff_t>(kMaxConsoleLines));
}

}  // namespace

bool echo_console_input(JsConsole& console) {
    const std::string_view trimmed = base::trim_white_space(console.input);
    if (trimmed.empty())
        return false;
    append_line(console, "> " + std::string(trimmed));
    return true;
}

void append_console_result(JsConsole& console, const ConsoleRun& run) {
    // At most one line is added, with an engine error before a script error before a value. A run
    // with none of them adds nothing.
    if (run.engine_error) {
        append_line(console, "Error: " + *run.engine_error);
    } else if (run.script_error) {
        append_line(console, "Error: " + *run.script_error);
    } else if (run.value) {
        append_line(console, *run.value);
    }
}

std::optional<engine::EditOp> save_script_edit(const DocumentScriptEditor& editor) {
    if (editor.name.empty())
        return std::nullopt;
    // An empty script text is still saved; only the name is tested.
    return engine::EditOp{engine::EditOp::SetDocumentJavaScript{editor.name, editor.text}};
}

std::optional<engine::EditOp> delete_script_edit(const DocumentScriptEditor& editor,
                                                 const std::vector<::folionix::forms::DocumentScript>& listed) {
    if (std::ranges::find(listed, editor.name, &::folionix::forms::DocumentScript::name) == listed.end())
        return std::nullopt;
    // The same operation as saving, with no text in place of the script, which marks the deletion.
    return engine::EditOp{engine::EditOp::SetDocumentJavaScript{editor.name, std::nullopt}};
}

}  // namespace folionix::ui::dialogs

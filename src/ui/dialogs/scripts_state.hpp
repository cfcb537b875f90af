#pragma once

#include <vector>

#include "ui/dialogs/hidden_info.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/dialogs/scripts_rules.hpp"
#include "ui/dialogs/wizard_rules.hpp"

namespace folionix::ui::dialogs {

// The working records of the script, action, redaction and clean-up dialogs, kept in the
// application state for the whole run.
struct ToolDialogsState {
    RedactDialogs redact;
    std::vector<HiddenItem> remove_hidden_items;
    // Where applied redactions left their text: set by applying for the next opening of
    // Remove hidden information, then shown by it.
    std::vector<HiddenInfoKind> leftover_places_pending;
    std::vector<HiddenInfoKind> leftover_places;
    JsConsole js_console;
    DocumentScriptEditor document_script;
    ActionWizardState wizard;
};

}  // namespace folionix::ui::dialogs

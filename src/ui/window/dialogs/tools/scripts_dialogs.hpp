#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "settings/redact_prefs.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/dialogs/hidden_info.hpp"
#include "ui/dialogs/redact_rules.hpp"
#include "ui/dialogs/scripts_rules.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::engine {
struct OpenDocument;
}  // namespace folionix::engine

namespace folionix::ui {
struct App;
struct AppCore;
}  // namespace folionix::ui

// The script, action, redaction and clean-up dialogs: their bodies, the readying of their
// records when they open, and what the pump does after a frame that confirmed one of them.
namespace folionix::ui::dialogs {

struct ActionWizardState;

// The redaction bodies over their forms and the shown document (none on Home). The
// properties change the working preferences in place; "OK" with "make default" also sets them
// as the defaults.
void redact_pages_body(RedactPagesForm& form, const engine::OpenDocument* doc,
                       DialogOutcome& outcome);
// "Pages from", the first and last page (1 to n, enabled only for a range) and "of n".
void mark_page_range_row(RedactPagesForm& form, std::uint64_t n);
void redact_search_body(RedactSearchForm& form, DialogOutcome& outcome);
void redact_props_dialog_body(RedactDialogs& redact, settings::RedactPrefs& working,
                              settings::RedactPrefs& defaults, DialogOutcome& outcome);
void redact_apply_body(const engine::OpenDocument* doc, DialogOutcome& outcome);
// The rows found when the dialog opened, each with its check box; after applying redactions,
// first where their text is still found.
void remove_hidden_body(std::vector<HiddenItem>& items, std::span<const HiddenInfoKind> leftover,
                        DialogOutcome& outcome);
// "Remove" (enabled only when `can_remove`) sets `remove`; "Cancel" sets `cancel`.
void remove_hidden_buttons(bool can_remove, bool& remove, bool& cancel);
void sanitize_body(DialogOutcome& outcome);
void js_console_body(AppCore& app, JsConsole& console, DialogOutcome& outcome);
void document_js_body(AppCore& app, DocumentScriptEditor& editor, DialogOutcome& outcome);
void action_wizard_body(AppCore& app, ActionWizardState& state, DialogOutcome& outcome);

// The rows of Redaction Tool Properties over one preferences record, changed in place.
void redact_props_body(settings::RedactPrefs& prefs);

// The first frame a dialog of this family shows: the page range starts at the current page, the
// search forgets its last result, the properties keep a backup, the clean-up counts are taken,
// the script editor is emptied and the wizard leaves its editor.
void prepare_scripts_dialog(App& app, Dialog dialog);

// After the pass: the marking, applying and removing that a confirmed dialog asked for, and the
// word-list picker.
void act_on_scripts_outcome(App& app, const DialogOutcome& outcome, bool close_request);

// Closing Redaction Tool Properties in any way but "OK" restores the preferences it opened with.
void restore_redaction_backup(RedactDialogs& redact, settings::RedactPrefs& working);

// What the after-pass actions do, callable on their own.
void apply_redactions_confirmed(App& app);
void remove_hidden_confirmed(App& app);
void sanitize_confirmed(App& app);


}  // namespace folionix::ui::dialogs

namespace folionix::ui::redact_ui {

void mark_pages(App& app);
// The number of marks made (0 when nothing was searched or found); none when they were found
// but the edit that makes them failed, so the dialog claims no result the document lacks.
std::optional<std::uint64_t> mark_matches(App& app);

}  // namespace folionix::ui::redact_ui

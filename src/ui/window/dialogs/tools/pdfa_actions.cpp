/*
 * Checks the current document against the chosen PDF/A level and converts it, leaving the findings
 * in the dialog's state. Conversion goes through the edit path and then runs the same check, so
 * its status message describes the changed document.
 */
#include "ui/window/dialogs/tools/pdfa_actions.hpp"

#include "engine/document/pdfa.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "ui/dialogs/pdfa_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::pdfa {

void verify(AppCore& app, PdfaState& state) {
    // Without a tab the earlier findings stay; a tab without a document clears them.
    if (app.current_tab() == nullptr) return;
    const engine::OpenDocument* doc = app.current_document();
    state.findings = doc != nullptr ? engine::pdfa_findings(*doc, state.level) : std::nullopt;
}

bool convert(AppCore& app, PdfaState& state) {
    if (app.current_document() == nullptr) return false;
    const Level level = state.level;
    // A failed edit returns before the check, leaving findings and status line untouched here.
    if (!editing::apply_edit(app,
                             engine::EditOp{engine::EditOp::ConvertToPdfA{level == Level::A3b}}))
        return false;
    verify(app, state);
    const std::optional<std::vector<preflight::Issue>>& findings = state.findings;
    // No value means the check gave no result; an empty list means it found no problems.
    if (!findings) {
        app.set_status_tr("Fixed what could be fixed; the result could not be verified");
    } else if (findings->empty()) {
        app.set_status_with("The document now conforms to {level}; save it to keep the changes",
                            {{"level", std::string(level_name(level))}});
    } else {
        app.set_status(i18n::tr_plural(i18n::current_language(), findings->size(),
                                       "Fixed what could be fixed; {n} problem remains",
                                       "Fixed what could be fixed; {n} problems remain"));
    }
    // True means the edit was applied, even if problems remain.
    return true;
}

}  // namespace folionix::ui::pdfa

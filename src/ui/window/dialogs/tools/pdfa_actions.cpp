#include "ui/window/dialogs/tools/pdfa_actions.hpp"

#include <fmt/format.h>

#include "engine/document/pdfa.hpp"
#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::pdfa {

void verify(App& app) {
    if (app.current_tab() == nullptr) return;
    PdfaState& state = app.tool_records.pdfa;
    const engine::OpenDocument* doc = app.current_document();
    state.findings = doc != nullptr ? engine::pdfa_findings(*doc, state.level) : std::nullopt;
}

bool convert(App& app) {
    if (app.current_document() == nullptr) return false;
    const Level level = app.tool_records.pdfa.level;
    if (!editing::apply_edit(app, engine::EditOp{engine::EditOp::ConvertToPdfA{level == Level::A3b}}))
        return false;
    verify(app);
    const std::optional<std::vector<preflight::Issue>>& findings = app.tool_records.pdfa.findings;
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
    return true;
}

}  // namespace folionix::ui::pdfa

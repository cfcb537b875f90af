/*
 * Draws the question asked before an edit that would break a certification, working from the edit
 * held in the command state. The held edit supplies the document and level, and a click is
 * reported through the outcome alone; this body neither applies nor clears the edit.
 */
#include <array>
#include <string_view>

#include "engine/session/engine.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

// The question before a change that breaks the document's certification.
namespace folionix::ui::dialogs {

namespace {

// Any level other than 1 or 2, so 0 as well as 3, gets the wording that also allows comments.
std::string_view allowed_text(std::uint8_t level) {
    switch (level) {
    case 1: return i18n::tr("“{name}” is certified with no changes allowed.");
    case 2: return i18n::tr("“{name}” is certified with only form fill-in and signing allowed.");
    default:
        return i18n::tr(
            "“{name}” is certified with only comments, form fill-in and signing allowed.");
    }
}

}  // namespace

void certified_change_body(AppCore& app, DialogOutcome& outcome) {
    const auto& held = app.command_state.held_certified_edit;
    if (!held) {
        outcome.close = true;
        return;
    }
    // The document may be gone by now; the name is then empty and the question still shows.
    const engine::OpenDocument* doc = app.engine.find(held->document);
    dialog_title("Change a certified document?");
    message(i18n::fill_placeholders(allowed_text(held->level),
                                    {{"name", doc != nullptr ? doc->name : std::string()}}));
    gap(6);
    message(i18n::tr("This change breaks the certification: once saved, the certifying "
                     "signature shows as invalid."));
    gap(12);
    const std::array<RowButton, 2> buttons{RowButton{"Cancel"}, RowButton{"Make the change"}};
    if (const auto clicked = button_row(buttons)) {
        // Index 1 is the go-ahead; Cancel, index 0, stores false. Both close the dialog.
        outcome.make_certified_change = *clicked == 1;
        outcome.close = true;
    }
}

}  // namespace folionix::ui::dialogs

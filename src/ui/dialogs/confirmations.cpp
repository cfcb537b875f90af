#include "ui/dialogs/confirmations.hpp"

#include "i18n/lookup.hpp"

namespace folionix::ui::dialogs {

bool needs_an_answer(Dialog dialog) {
    switch (dialog) {
        case Dialog::RedactApply:
        case Dialog::RemoveHidden:
        case Dialog::Sanitize:
        case Dialog::Sign:
        case Dialog::Protect:
        case Dialog::Revert:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> not_carried_out_status(Dialog dialog) {
    // The marks look alike before and after a cancelled apply: only the status tells them apart.
    if (dialog == Dialog::RedactApply)
        return std::string(i18n::tr("Redactions not applied: the marks are still there"));
    return std::nullopt;
}

}  // namespace folionix::ui::dialogs

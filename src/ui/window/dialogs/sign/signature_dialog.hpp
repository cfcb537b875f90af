#pragma once

#include "ui/dialogs/dialog_outcome.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::fill_sign {

// The body of the Signature dialog: tabs, the current tab's pad or preview, and Apply, which
// keeps the mark as the saved signature or initials.
void signature_editor_body(App& app, ui::dialogs::DialogOutcome& outcome);

}  // namespace folionix::ui::fill_sign

#pragma once

#include <optional>
#include <string>

#include "ui/dialogs/dialog.hpp"

// Dialogs that confirm a destructive or security action (removing content for good, signing,
// encrypting, going back to the saved file): a stray press beside them must not answer for the
// user, so they close only on their own buttons or Escape.
namespace folionix::ui::dialogs {

bool needs_an_answer(Dialog dialog);

// What the status line says (translated) when such a dialog closed without its action being
// taken; none where the unchanged document says enough.
std::optional<std::string> not_carried_out_status(Dialog dialog);

}  // namespace folionix::ui::dialogs

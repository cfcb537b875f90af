#pragma once

#include "ui/dialogs/dialog_outcome.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {

// Carries out what the open dialog asked for in this frame, in the pump's fixed order, then
// closes the dialog or keeps it (`close_request`: the modal was dismissed). Runs the command a
// dialog handed over last, once the dialog's state is settled.
void act_on_outcome(App& app, DialogOutcome& outcome, bool close_request);

}  // namespace folionix::ui::dialogs

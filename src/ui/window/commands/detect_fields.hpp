#pragma once

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::js {

// Detect form fields on every page of the current tab's document, as one undoable step; the
// status line says how many fields were added, that none were found, or why the step failed.
void detect_form_fields(AppCore& app);

}  // namespace folionix::ui::js

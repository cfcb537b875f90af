#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::measure {

// Writes the current document's measurements to a CSV file the user names. The text is made
// now, so edits or closing the document while the picker is open change nothing in the file.
void export_csv(AppCore& app);

}  // namespace folionix::ui::measure

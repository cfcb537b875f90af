#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::measure {

// The measuring group's options: what the measure tool measures, the document's measurements
// (a click goes to one) and their export as CSV. Drawn at the cursor, at most `height` high;
// the list is read again only when the document changed since the tab's tool listed it.
void measurement_panel(AppCore& app, float height);

}  // namespace folionix::ui::measure

#pragma once

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// The measuring group's options: what the measure tool measures, the document's measurements
// (a click goes to one) and their export as CSV. Drawn at the cursor, at most `height` high.
void measurement_panel(App& app, float height);

}  // namespace folionix::ui::menus

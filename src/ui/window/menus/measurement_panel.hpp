#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::widgets {
struct MeasurementsPanelCache;
}  // namespace folionix::ui::widgets

namespace folionix::ui::measure {

// The measuring group's options: what the measure tool measures, the document's measurements
// (a click goes to one) and their export as CSV. Drawn at the cursor, at most `height` high;
// the list is read again only when the document changed since `measurements` kept it.
void measurement_panel(AppCore& app, widgets::MeasurementsPanelCache& measurements, float height);

}  // namespace folionix::ui::measure

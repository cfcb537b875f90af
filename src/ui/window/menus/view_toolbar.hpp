#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// The view toolbar of the shown document tab: a column of zoom, page-display, rotation, fit,
// page and view-history controls and the page field, stacked from the bottom of the current
// region (`width` × `height` points). Draws nothing without a document tab.
void view_toolbar(AppCore& app, float width, float height);

// Where the view toolbar's top row starts in a region `height` points high.
float view_toolbar_top(float height);

}  // namespace folionix::ui::menus

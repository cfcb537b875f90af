#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "engine/document/page_info.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// The view controls of document tab `tab`: a column of zoom, page-display, rotation, fit, page
// and view-history controls and the page field (which reads the labels of `pages`), stacked
// from the bottom of the current region (`width` × `height` points). A command chosen in the
// Page display menu is handed back in `command` for the host to run; draws nothing for a tab
// without a document.
void view_toolbar(AppCore& app, std::size_t tab, std::span<const engine::PageInfo> pages,
                  float width, float height, std::optional<std::string>& command);

// Where the view toolbar's top row starts in a region `height` points high.
float view_toolbar_top(float height);

}  // namespace folionix::ui::menus

#pragma once

#include <cstddef>

#include "ui/canvas/document_tab.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// The page canvas's context menu. Call right after drawing the canvas's interaction area: a
// secondary click on it records what lies under the pointer (page point, comment, link) and
// opens the menu, which is then drawn every frame until a row is chosen or it is dismissed.
void canvas_context_menu(App& app, std::size_t tab_index, DocumentTab& tab);

}  // namespace folionix::ui::menus

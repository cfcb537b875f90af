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

// After the frame: what the menu asked of the page view (copy, a field dialog, a comment's look
// made its tool's default, then its one command: an edit queued as the tab's pending operation,
// the Comments panel, a comment's properties or a picture copied), each asked once.
void act_on_menu_requests(App& app, DocumentTab& tab);

}  // namespace folionix::ui::menus

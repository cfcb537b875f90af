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

// After the page view's overlays and keys: the menu's edit, queued as the tab's pending
// operation (replacing what they queued), or the Comments panel shown.
void act_on_menu_outcome(App& app, DocumentTab& tab);

// With the page's other requests, after its link and area requests: the attach tool's file
// picker, copy, a comment's properties, a comment's look made its tool's default, an
// attachment, a field dialog (also the field tools' properties), the link dialog of the link
// tool, the redaction marks over selected text queued, then a picture copied and the picture's
// own menu; each asked once.
void act_on_menu_requests(App& app, DocumentTab& tab);

}  // namespace folionix::ui::menus

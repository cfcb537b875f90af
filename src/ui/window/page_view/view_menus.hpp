#pragma once

#include <cstddef>

namespace folionix::ui {
struct App;
struct DocumentTab;
}  // namespace folionix::ui

namespace folionix::ui::theme {
struct Palette;
}  // namespace folionix::ui::theme

namespace folionix::ui::canvas {

// The menus the page view draws inside its own window: the canvas's context menu, right after
// the canvas's interaction area, and the tool strip in the tool palette. They belong to the
// menus, which lie above the page view and reach into the commands and dialogs; the window
// installs them.
struct ViewMenus {
    void (*context_menu)(App& app, std::size_t tab_index, DocumentTab& tab) = nullptr;
    // What the context menu asked, carried out after the canvas, before the tab's pending edit:
    // its edit or panel after the overlays' keys, the rest with the page's other requests.
    void (*menu_outcome)(App& app, DocumentTab& tab) = nullptr;
    void (*menu_requests)(App& app, DocumentTab& tab) = nullptr;
    void (*tool_strip)(App& app, const theme::Palette& palette) = nullptr;
    // A link into another PDF file clicked in this frame, followed as the frame's last step:
    // resolving and opening it belong to the files, which lie above the page view.
    void (*linked_pdf)(App& app, DocumentTab& tab) = nullptr;
};

}  // namespace folionix::ui::canvas

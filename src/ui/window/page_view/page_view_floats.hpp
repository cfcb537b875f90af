#pragma once

#include "settings/enums.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/window/page_view/view_menus.hpp"

namespace folionix::ui {
struct App;
}

// The floating frames the page view keeps over its pages: the tool palette in the top-left
// corner and, while a photographed page is being cleaned up, the clean-up panel in the
// top-right one.
namespace folionix::ui::canvas {

// Draws the tool palette unless the reading workspace is shown; gives the palette's right edge
// (the view's left edge when it is hidden), so neighbours can keep clear of it. `mode` is the
// workspace shown; the strip inside is the installed `menus.tool_strip`, handed `app`.
float tool_palette_step(App& app, const ViewMenus& menus, settings::WorkspaceMode mode,
                        const ScreenRect& view);

// The clean-up panel's options in their frame. `allowed`: the document may be changed now.
void cleanup_panel_step(DocumentTab& tab, bool allowed, const ScreenRect& view);

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <optional>

#include "settings/enums.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/theme/theme.hpp"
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
// workspace shown.
float tool_palette_step(App& app, settings::WorkspaceMode mode, const ScreenRect& view);

// The palette's content: the tool strip the window installed (`app.view_menus`), in one column
// with 2 points between its items, handed `app` and the palette it is drawn in.
void tool_palette_content(App& app, const theme::Palette& palette);

// The tool palette's frame as last drawn, without its shadow; none while it is hidden.
std::optional<ScreenRect> tool_palette_frame();

// The palette stays over the editors the page view opens on a page (an open paragraph, its
// format bar, a text box), which would otherwise cover its tools wherever they reach under it;
// windows opened later over everything (dialogs, menus) stay over it.
void keep_palette_over_editors(std::uint64_t document_id);

// The clean-up panel's options in their frame. `allowed`: the document may be changed now.
void cleanup_panel_step(DocumentTab& tab, bool allowed, const ScreenRect& view);

}  // namespace folionix::ui::canvas

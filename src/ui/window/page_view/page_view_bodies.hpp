#pragma once

#include <span>

#include "engine/session/open_document.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/window/page_grid/page_grid_view.hpp"

// The bodies through which the page view's two containers reach what they show: the pages of the
// page canvas, or the organise view's page grid. They keep no state and add nothing, so the
// containers never depend on how either is drawn.
namespace folionix::ui::canvas {

inline CanvasOutput canvas_body(DocumentTab& tab, const CanvasFrame& frame) {
    return page_canvas(tab, frame);
}

// The grid with the state captured for it and its two numbers: the may-organise flag comes with
// the state; the numbers are the frame's Ctrl+wheel zoom factor and whether changes are unsaved.
inline GridFrameOutput grid_body(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                                 const ScreenRect& area, FrameInput& input, bool interactive,
                                 bool may_organize, float zoom_factor, bool has_changes,
                                 float pixels_per_point, GridPan pan) {
    return page_grid_view(tab, pages, area, input, interactive, may_organize, zoom_factor,
                          has_changes, pixels_per_point, pan);
}

}  // namespace folionix::ui::canvas

#pragma once

#include <optional>
#include <span>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_grid_action.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The header row of the organise grid: where the user is ("Page {p} of {n}" or how many pages are
// selected), the buttons that move the selection, the grid zoom and the way back to the page view.
namespace folionix::ui::canvas {

inline constexpr float grid_header_height = 46;

// Draws the header across the top of `area`; a button's page action goes to `action`, a zoom
// to the tab's zoom request. `has_changes`: the document holds changes not yet saved. Returns the
// height it took.
float organize_header(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                      const ScreenRect& area, bool interactive, bool may_organize,
                      bool has_changes, std::optional<PageGridAction>& action);

// The header's right end, placed leftwards from `right`: Close, Save pages, then the size
// controls (larger, the percentage that resets, smaller). They ask the page view for a new
// thumbnail size (it clamps it) and queue the save as the tab's pending action.
void organize_view_controls(DocumentTab& tab, float right, float top, bool interactive,
                            bool has_changes);

}  // namespace folionix::ui::canvas

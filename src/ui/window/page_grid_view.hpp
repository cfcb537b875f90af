#pragma once

#include <span>

#include "engine/document/page_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/window/frame_input.hpp"

// The organise view of a document tab: its pages as a grid of thumbnail cards to select, with a
// double click opening a page in the page view.
namespace folionix::ui::canvas {

void page_grid_view(DocumentTab& tab, std::span<const engine::PageInfo> pages,
                    const ScreenRect& area, FrameInput& input, bool interactive);

}  // namespace folionix::ui::canvas

#pragma once

#include <span>

#include "engine/document/page_info.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/grid_frame.hpp"
#include "ui/canvas/grid_renders.hpp"
#include "ui/canvas/middle_pan.hpp"
#include "ui/canvas/page_grid_action.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/frame/frame_input.hpp"

// The organise view of a document tab: its pages as a grid of thumbnail cards to select, rotate,
// delete and drag to another place (Ctrl copies), with a double click opening a page in the page
// view. Changes go to the tab's pending operation.
namespace folionix::ui::canvas {

// What the grid leaves for the window after its frame.
struct GridFrameOutput {
    GridClipboard clipboard = GridClipboard::None;  // the clipboard keys of the frame
    std::optional<std::uint64_t> insert_before;     // an insertion gap was clicked
    // The cells on screen that want more than the ordinary thumbnail, and the large images
    // they ask for (`keep_large_grid_renders` decides which are kept).
    std::vector<GridShownWidth> shown_widths;
    std::vector<RenderRequest> large_renders;
};

// `pan`: the tab's middle-button pan, which scrolls the grid as it scrolls the pages;
// `zoom_factor`: this frame's Ctrl+wheel zoom factor (1 for none); `has_changes`: the document
// holds changes not yet saved; `pixels_per_point`: the pixels of an interface point, as the
// thumbnails are rendered for.
GridFrameOutput page_grid_view(DocumentTab& tab, MiddlePan& pan, std::span<const engine::PageInfo> pages,
                               const ScreenRect& area, FrameInput& input, bool interactive,
                               bool may_organize = true, float zoom_factor = 1,
                               bool has_changes = false, float pixels_per_point = 1);

// The operation of a card button's action.
engine::EditOp grid_action_edit(const PageGridAction& action);

}  // namespace folionix::ui::canvas

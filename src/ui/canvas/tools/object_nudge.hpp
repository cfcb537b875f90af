#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tool_states.hpp"
#include "ui/menus/canvas_handles.hpp"

// Arrow-key moves of what "Edit text & images" has selected: one press moves it by one page unit
// (ten with Shift) whatever the zoom and the view rotation.
namespace folionix::ui::canvas {

inline constexpr float nudge_step = 1;
inline constexpr float nudge_shift_step = 10;

// A step of the arrow keys (dx to the right of the screen, dy down it, in page units) as a
// movement in PDF units: the screen's right and down, taken at the centre of the laid-out page,
// become unit directions on the shown page, so the step keeps its length on the page.
std::expected<engine::Point, std::string> nudge_delta(const LaidOutPage& laid_out,
                                                      const PageGeometry& geometry, float dx,
                                                      float dy);

// The page of what the tool has selected: the objects picked together, else the selected image,
// else the selected added item. None without a selection or while a gesture moves it.
std::optional<std::uint64_t> nudge_page(const CanvasTools& tools);

// The move of that selection by `delta` PDF units: objects picked together through
// `ObjectSelection::translate` (whose moved copy selects them again after the move), the selected
// image by its whole placement, the selected added item as its own object move. The selected
// image's page must be read (`ImageCanvasState::images_of`) at the document's revision.
std::optional<engine::EditOp> nudge_edit(CanvasTools& tools, engine::Point delta);

}  // namespace folionix::ui::canvas

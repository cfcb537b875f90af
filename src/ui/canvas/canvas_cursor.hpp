#pragma once

#include <optional>
#include <string_view>

#include "ui/canvas/tools/canvas_input.hpp"

// The pointer shapes of the canvas on the platform. The toolkit knows only some of them, and its
// window back end shows an arrow for several of those, so the canvas sets the window's cursor
// itself while the pointer is over the pages.
namespace folionix::ui::canvas {

// The name the automation report gives a shape.
std::string_view cursor_name(PointerShape shape);

// Shows `shape` on the current window this frame, or hands the cursor back to the toolkit when
// none. Safe without a window (does nothing).
void apply_canvas_cursor(std::optional<PointerShape> shape);
// The shape last asked for, none while the toolkit has the cursor (also without a window).
std::optional<PointerShape> asked_canvas_cursor();

// Destroys the cursors made for the canvas, before the windowing library ends: once it has ended
// they are gone with it, and one set on a later window is refused.
void forget_canvas_cursors();

}  // namespace folionix::ui::canvas

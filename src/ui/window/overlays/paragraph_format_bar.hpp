#pragma once

#include <cstdint>
#include <span>

#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The format bar of the paragraph being retyped: bold, italic and the alignment, floating just
// above the paragraph's outline, or beside that place or below the outline when the view has no
// room or the bar would cover another paragraph (`around`) there. What it changes is
// committed with the paragraph's text as one edit.
namespace folionix::ui::canvas {

void paragraph_format_bar(std::uint64_t document_id, EditState& editing, const ScreenRect& outline,
                          const ScreenRect& view, std::span<const ScreenRect> around);

// Whether the primary button is pressed on the bar, or on the paragraph's options in the tools
// panel, as they were last drawn: a text box that lost the focus to them keeps the paragraph open.
bool pressed_on_format_bar(const EditState& editing);

}  // namespace folionix::ui::canvas

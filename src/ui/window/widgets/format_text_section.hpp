#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

#include "engine/commands/edit_records.hpp"
#include "jobs/repaint.hpp"
#include "ui/widgets/colour_swatches.hpp"

// The "Format text" section of the right-hand panel: the font and size of an added text box, its
// bold, italic and alignment, its colour, and a note on scripts without a face of their own.
namespace folionix::ui::content {

// The widths of the font and size drop-downs, points.
inline constexpr float format_font_width = 155;
inline constexpr float format_size_width = 70;

// Draws the section for `style` and returns the changed look, or none when nothing was changed
// this frame; the caller applies it. `recent` are the colours offered under "Recent colours"; a
// colour applied from the picker's own editor joins them. `repaint` wakes the window when the
// installed fonts have been found. A `style.text` the standard fonts can't draw (what an open
// box holds) has the font list offer the installed faces that draw it.
std::optional<engine::AddedItemSpec> format_text_section(const engine::AddedItemSpec& style,
                                                         ImU32 note_colour, bool offer_fonts,
                                                         std::vector<swatches::Rgb>& recent,
                                                         const jobs::RepaintHandle& repaint);

}  // namespace folionix::ui::content

#pragma once

#include <cstdint>
#include <string>

#include "engine/commands/edit_records.hpp"

namespace folionix::ui::canvas {

// The interface face a content text box is typed in, chosen like the box's own font: monospaced
// for a monospaced font file, semibold for a bold one, proportional otherwise and for the
// standard face, which has no file.
enum class TextBoxFace : std::uint8_t { Proportional, Monospace, Semibold };

// Read from the font file's names; a file whose names can't be read counts as proportional.
TextBoxFace text_box_face(const engine::SharedBytes& font);

// The face for the box's whole look: its font file's when it has one, else the standard face's
// (Courier monospaced, a bold cut semibold).
TextBoxFace text_box_face(const engine::AddedItemSpec& style);

// The font's name as the format fields show it: the font file's family name, else the standard
// family's ("Helvetica", "Times", "Courier").
std::string text_box_font_label(const engine::AddedItemSpec& style);

}  // namespace folionix::ui::canvas

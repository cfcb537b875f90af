#pragma once

#include <cstdint>

#include "engine/commands/edit_records.hpp"

namespace folionix::ui::canvas {

// The interface face a content text box is typed in, chosen like the box's own font: monospaced
// for a monospaced font file, semibold for a bold one, proportional otherwise and for the
// standard face, which has no file.
enum class TextBoxFace : std::uint8_t { Proportional, Monospace, Semibold };

// Read from the font file's names; a file whose names can't be read counts as proportional.
TextBoxFace text_box_face(const engine::SharedBytes& font);

}  // namespace folionix::ui::canvas

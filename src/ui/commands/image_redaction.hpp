#pragma once

#include "engine/commands/edit_records.hpp"

namespace folionix::ui::commands {

// The quadrilateral that marks a placed picture for redaction: upper left, upper right, lower
// left, lower right, whichever way round the picture's rectangle is given. A coordinate that is
// not a number gives way to the other one of its axis.
engine::Quad image_redaction_quad(const engine::Rect& rect);

}  // namespace folionix::ui::commands

#pragma once

#include "tolvo/ui/error.hpp"

namespace folionix::settings {

// A failed read of a stored value or a failed file operation. The message is the exact text a
// caller may show or log; readers of stored values build it in the JSON library's wording, with
// the readers the docking records use too.
using Error = tolvo_ui::Error;

}  // namespace folionix::settings

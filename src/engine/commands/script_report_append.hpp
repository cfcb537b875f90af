#pragma once

#include "engine/commands/script_report.hpp"

namespace folionix::engine::js {

// Moves every entry of `source` to the end of the list of the same name in `target`, keeping
// their order. No cap applies: each run capped its own entries when it wrote them.
void append(ScriptReport& target, ScriptReport&& source);

}  // namespace folionix::engine::js

#pragma once

#include <string_view>

#include "engine/commands/command_entry.hpp"
#include "engine/commands/command_table.hpp"
#include "engine/session/engine.hpp"

namespace folionix::engine {

// Evaluates a condition against one document, or none.
bool condition_holds(const CommandCondition& condition, const OpenDocument* doc);

// The registry entry with exactly this id (byte for byte), or none.
const CommandSpec* find_command(std::string_view id);

}  // namespace folionix::engine

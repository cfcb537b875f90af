#pragma once

#include <string>

#include "engine/commands/command_entry.hpp"

namespace folionix::ui {

// The shown text of a shortcut: "Ctrl" once for the command or control modifier, then "Shift",
// then the key, each translated under the context "key", joined with "+".
std::string shortcut_label(const engine::Shortcut& shortcut);

}  // namespace folionix::ui

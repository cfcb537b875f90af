#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/commands/command_entry.hpp"
#include "ui/window/frame/shortcut_row.hpp"

namespace folionix::ui {

// The GLFW key of a registry key name ("O", "3", "Tab", "[", ","); none for names the window
// does not know.
std::optional<int> key_from_name(std::string_view name);

// The shortcut rows of the command registry: those asking for more modifiers first, otherwise
// in registry order. The command modifier is Ctrl here, so a shortcut asking for both is plain
// Ctrl.
std::vector<ShortcutRow> registry_shortcuts();

}  // namespace folionix::ui

#pragma once

#include <cstdint>
#include <string>

namespace folionix::ui {

// A shortcut row of the command registry as the frame matches it.
struct ShortcutRow {
    std::string id;
    int key = 0;  // GLFW key code
    std::uint8_t mods = 0;
    bool while_typing = false;
};

}  // namespace folionix::ui

#pragma once

#include <functional>
#include <string_view>

#include "engine/commands/command_entry.hpp"

namespace folionix::engine {

// The modifier keys held with a key press, as the window reports them on Linux and Windows,
// where the command modifier is the Control key.
struct HeldModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// The command whose shortcut is this key with exactly these modifiers, trying the registry in
// order, or none. While a text field has the focus, commands whose keys belong to the field
// (Undo, Redo) are passed over; Previous and Next view only count while enabled. Availability
// of the command itself is checked when it runs, not here.
const CommandSpec* shortcut_command(std::string_view key, HeldModifiers held,
                                    bool text_input_focused,
                                    const std::function<bool(const CommandSpec&)>& enabled);

}  // namespace folionix::engine

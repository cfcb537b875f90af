/*
 * Finds the command for a key press by walking the command table; the first entry that passes
 * every test wins.
 */
#include "engine/commands/shortcut_match.hpp"

#include "engine/commands/command_table.hpp"

namespace folionix::engine {

const CommandSpec* shortcut_command(std::string_view key, HeldModifiers held,
                                    bool text_input_focused,
                                    const std::function<bool(const CommandSpec&)>& enabled) {
    if (key.empty())
        return nullptr;
    for (const CommandSpec& spec : COMMANDS) {
        if (!spec.shortcut)
            continue;
        const Shortcut& s = *spec.shortcut;
        // A shortcut's command and ctrl flags both mean the held Control key here, and holding Alt
        // rules out every entry.
        if (s.key != key || (s.command || s.ctrl) != held.ctrl || s.shift != held.shift ||
            held.alt) {
            continue;
        }
        if (text_input_focused && !spec.active_in_text_input)
            continue;
        // Without an enabled callback these two never match; skipping them lets a later entry with
        // the same keys be found.
        if ((spec.id == "view.previous_view" || spec.id == "view.next_view") &&
            !(enabled && enabled(spec))) {
            continue;
        }
        return &spec;
    }
    return nullptr;
}

}  // namespace folionix::engine

/*
 * Turns the command registry's shortcuts into rows of GLFW key codes and modifier bits, which the
 * frame's keyboard step compares with key presses. Key names are translated one at a time, and a
 * shortcut whose name has no translation yields no row.
 */
#include "ui/window/frame/shortcut_keys.hpp"


#include <GLFW/glfw3.h>

#include "engine/commands/command_table.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

std::optional<int> key_from_name(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Letters and digits are consecutive in GLFW, so "C" is GLFW_KEY_A + 2. Lower-case letters
        // match nothing here and give none.
        if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
        if (c >= '0' && c <= '9') return GLFW_KEY_0 + (c - '0');
        switch (c) {
        case '[': return GLFW_KEY_LEFT_BRACKET;
        case ']': return GLFW_KEY_RIGHT_BRACKET;
        case ',': return GLFW_KEY_COMMA;
        case '.': return GLFW_KEY_PERIOD;
        case '-': return GLFW_KEY_MINUS;
        case '=': return GLFW_KEY_EQUAL;
        // Plus shares the equals key, as on a US keyboard; whether Shift must be held depends on
        // the row's modifiers alone.
        case '+': return GLFW_KEY_EQUAL;
        case '/': return GLFW_KEY_SLASH;
        default: return std::nullopt;
        }
    }
    struct Named {
        std::string_view name;
        int key;
    };
    static constexpr Named named[] = {
        {"Tab", GLFW_KEY_TAB},         {"Enter", GLFW_KEY_ENTER},   {"Escape", GLFW_KEY_ESCAPE},
        {"Space", GLFW_KEY_SPACE},     {"Delete", GLFW_KEY_DELETE}, {"Backspace", GLFW_KEY_BACKSPACE},
        {"Home", GLFW_KEY_HOME},       {"End", GLFW_KEY_END},       {"PageUp", GLFW_KEY_PAGE_UP},
        {"PageDown", GLFW_KEY_PAGE_DOWN}, {"F11", GLFW_KEY_F11},    {"F1", GLFW_KEY_F1},
    };
    // Whole names, case included, must match; an empty name also ends up here and finds nothing.
    for (const Named& n : named) {
        if (n.name == name) return n.key;
    }
    return std::nullopt;
}

std::vector<ShortcutRow> registry_shortcuts() {
    std::vector<ShortcutRow> rows;
    for (const engine::CommandSpec& spec : engine::COMMANDS) {
        if (!spec.shortcut) continue;
        const std::optional<int> key = key_from_name(spec.shortcut->key);
        if (!key) continue;
        std::uint8_t mods = 0;
        // Both flags set the same bit: command with shift gives ModCtrl | ModShift, and adding
        // ctrl changes nothing.
        if (spec.shortcut->command || spec.shortcut->ctrl) mods |= ModCtrl;
        if (spec.shortcut->shift) mods |= ModShift;
        rows.push_back({std::string(spec.id), *key, mods, spec.active_in_text_input});
    }
    // Rows stay in table order: each matches only its exact modifiers, so no row can shadow
    // another.
    return rows;
}

}  // namespace folionix::ui

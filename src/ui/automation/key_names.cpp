/*
 * Translates key names into GLFW key codes by trying single letters, then digits, then function
 * keys, and last a table of named keys. Matching is exact and case-sensitive, and a name that fits
 * nowhere yields nullopt.
 */
#include "ui/automation/key_names.hpp"

#include <array>
#include <string>
#include <utility>

#include <GLFW/glfw3.h>

namespace folionix::ui::control {
namespace {

// The array size must match the number of entries: a size too large would leave entries with an
// empty name and code 0.
constexpr std::array<std::pair<std::string_view, int>, 24> named_keys = {{
    {"ArrowDown", GLFW_KEY_DOWN},
    {"ArrowLeft", GLFW_KEY_LEFT},
    {"ArrowRight", GLFW_KEY_RIGHT},
    {"ArrowUp", GLFW_KEY_UP},
    {"Escape", GLFW_KEY_ESCAPE},
    {"Tab", GLFW_KEY_TAB},
    {"Backspace", GLFW_KEY_BACKSPACE},
    {"Enter", GLFW_KEY_ENTER},
    {"Space", GLFW_KEY_SPACE},
    {"Insert", GLFW_KEY_INSERT},
    {"Delete", GLFW_KEY_DELETE},
    {"Home", GLFW_KEY_HOME},
    {"End", GLFW_KEY_END},
    {"PageUp", GLFW_KEY_PAGE_UP},
    {"PageDown", GLFW_KEY_PAGE_DOWN},
    {"Minus", GLFW_KEY_MINUS},
    {"PlusEquals", GLFW_KEY_EQUAL},
    {"Equals", GLFW_KEY_EQUAL},
    {"Comma", GLFW_KEY_COMMA},
    {"Period", GLFW_KEY_PERIOD},
    {"Semicolon", GLFW_KEY_SEMICOLON},
    {"Slash", GLFW_KEY_SLASH},
    {"Backslash", GLFW_KEY_BACKSLASH},
    {"Backtick", GLFW_KEY_GRAVE_ACCENT},
}};

}  // namespace

std::optional<int> key_code(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        return GLFW_KEY_A + (name[0] - 'A');
    }
    if (name.size() == 4 && name.starts_with("Num") && name[3] >= '0' && name[3] <= '9') {
        // GLFW numbers the digits consecutively, so Num7 is GLFW_KEY_0 + 7, the key in the top row
        // and not the one on the keypad.
        return GLFW_KEY_0 + (name[3] - '0');
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            n = n * 10 + (c - '0');
        }
        // Accepts F1 to F20, with F12 giving GLFW_KEY_F1 + 11. The test on the first digit refuses
        // padded forms such as F01. Failing at once is correct because no short name in the table
        // starts with F.
        if (n >= 1 && n <= 20 && name[1] != '0') {
            return GLFW_KEY_F1 + (n - 1);
        }
        return std::nullopt;
    }
    for (const auto& [key_name, code] : named_keys) {
        if (key_name == name) {
            return code;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::ui::control

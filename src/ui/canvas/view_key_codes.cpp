/*
 * Translates GLFW key codes into the ViewKey values that handle_view_shortcuts compares, so the
 * shortcut rules work without GLFW. GLFW names printable keys by their place on a US keyboard,
 * whatever the layout, so the result tells a position and not the character typed.
 */
#include <GLFW/glfw3.h>

#include "ui/canvas/view_shortcuts.hpp"

namespace folionix::ui {

ViewKey view_key_of(int glfw_key) {
    switch (glfw_key) {
        case GLFW_KEY_ESCAPE:
            return ViewKey::Escape;
        case GLFW_KEY_HOME:
            return ViewKey::Home;
        case GLFW_KEY_END:
            return ViewKey::End;
        case GLFW_KEY_LEFT:
            return ViewKey::Left;
        case GLFW_KEY_RIGHT:
            return ViewKey::Right;
        case GLFW_KEY_UP:
            return ViewKey::Up;
        case GLFW_KEY_DOWN:
            return ViewKey::Down;
        case GLFW_KEY_PAGE_UP:
            return ViewKey::PageUp;
        case GLFW_KEY_PAGE_DOWN:
            return ViewKey::PageDown;
        case GLFW_KEY_F:
            return ViewKey::F;
        case GLFW_KEY_G:
            return ViewKey::G;
        case GLFW_KEY_0:
            return ViewKey::Digit0;
        case GLFW_KEY_1:
            return ViewKey::Digit1;
        case GLFW_KEY_2:
            return ViewKey::Digit2;
        case GLFW_KEY_EQUAL:
            return ViewKey::Equal;
        case GLFW_KEY_MINUS:
            return ViewKey::Minus;
        case GLFW_KEY_LEFT_BRACKET:
            return ViewKey::LeftBracket;
        case GLFW_KEY_RIGHT_BRACKET:
            return ViewKey::RightBracket;
        // Keypad keys keep values of their own because is_key accepts them before it looks at the
        // typed character.
        case GLFW_KEY_KP_ADD:
            return ViewKey::KeypadAdd;
        case GLFW_KEY_KP_SUBTRACT:
            return ViewKey::KeypadSubtract;
        case GLFW_KEY_KP_EQUAL:
            return ViewKey::KeypadEqual;
        case GLFW_KEY_KP_0:
            return ViewKey::Keypad0;
        case GLFW_KEY_KP_1:
            return ViewKey::Keypad1;
        case GLFW_KEY_KP_2:
            return ViewKey::Keypad2;
        // GLFW_KEY_UNKNOWN ends here too. is_key never matches Other as a position or keypad key,
        // so such a press can act as a shortcut only through its character.
        default:
            return ViewKey::Other;
    }
}

}  // namespace folionix::ui

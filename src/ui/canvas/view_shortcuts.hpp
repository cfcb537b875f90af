#pragma once

#include <cstdint>
#include <vector>

#include "settings/enums.hpp"
#include "ui/canvas/document_tab.hpp"

// The keyboard shortcuts of the page view, run once per frame for the current tab over the
// frame's key presses.
namespace folionix::ui {

// The keys the page view knows. Printable keys are named by their position on a US keyboard,
// which is what the window system reports whatever the layout: they are only the fallback when
// the layout's character of the key is unknown.
enum class ViewKey : std::uint8_t {
    Other,
    Escape,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    F,
    G,
    Digit0,
    Digit1,
    Digit2,
    Equal,
    Minus,
    LeftBracket,
    RightBracket,
    // Keypad keys mean their own character on every layout.
    KeypadAdd,
    KeypadSubtract,
    KeypadEqual,
    Keypad0,
    Keypad1,
    Keypad2,
};

// One press (or auto-repeat) of a key in this frame.
struct KeyPress {
    ViewKey key = ViewKey::Other;
    // The character the key gives on the user's layout without modifiers ('+' for the key right
    // of "ü" on a German layout); 0 when unknown.
    char32_t character = 0;
    bool ctrl = false;  // the platform's command modifier
    bool shift = false;
    bool alt = false;
    bool repeat = false;
    bool consumed = false;  // taken by a shortcut; later tests and widgets no longer see it
};

struct ViewKeyInput {
    std::vector<KeyPress> presses;
    bool ctrl_held = false;       // the frame's modifier state
    bool widget_focused = false;  // a widget such as a text field has the keyboard
};

// Consumes the shortcut presses it acts on; keys that are only counted (Escape, Home, End, the
// arrows, Page Up and Page Down) stay in the input.
void handle_view_shortcuts(DocumentTab& tab, ViewKeyInput& input, settings::ScrollSpeed speed);

// The page view's key for a window-system (GLFW) key code.
ViewKey view_key_of(int glfw_key);

}  // namespace folionix::ui

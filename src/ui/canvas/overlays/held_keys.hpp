#pragma once

// Typing meant for a text box that is about to take the keyboard: the characters and the Enter
// that arrive in the frames between the click that asks for the focus and the frame the box
// holds it. Without this they reach no widget and are dropped, which on a slow frame loses what
// the user typed right after the click, or the Enter that should commit it.

#include <string>

namespace folionix::ui::canvas {

struct HeldKeys {
    std::u32string characters;
    bool enter = false;  // a plain Enter (not Ctrl+Enter, which is a new line)
};

// Takes this frame's typed characters and Enter into `held` while the box waits for the focus;
// nothing when another widget has the keyboard or a pop-up is open (the keys are theirs).
void hold_keys(HeldKeys& held);

// Gives the held characters to the box, which has had the keyboard since the frame before; call
// just before the box is drawn. True when a held Enter is due once the box took them.
bool hand_over_keys(HeldKeys& held);

}  // namespace folionix::ui::canvas

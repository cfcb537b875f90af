#pragma once

// Typing meant for a text box that is about to take the keyboard: the characters, the caret and
// delete keys and the Enter that arrive in the frames between the click that asks for the focus
// and the frame the box holds it. Without this they reach no widget and are dropped, which on a
// slow frame loses what the user typed right after the click, moves the typing back to where
// the click put the caret when End was pressed first, or loses the Ctrl+Enter that should
// commit it.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <imgui.h>

namespace folionix::ui::canvas {

// A caret or delete key (an ImGuiKey_ code) as it was pressed.
struct HeldKey {
    int key = 0;
    bool ctrl = false;
    bool shift = false;
};

struct HeldKeys {
    std::vector<std::variant<char32_t, HeldKey>> presses;  // in the order they came
    bool enter = false;  // a Ctrl+Enter (a plain Enter is held as a line break)
};

// Takes this frame's typed characters, caret and delete keys and Enter into `held` while the box
// waits for the focus; nothing when another widget has the keyboard or a pop-up is open (the
// keys are theirs).
void hold_keys(HeldKeys& held);

// Home, End, Up and Down without Ctrl move by the rows the box shows, which its field doesn't
// know: the box moves the caret itself for those.
bool moves_by_rows(const HeldKey& key);
using MoveByRows = std::function<void(const HeldKey&)>;

// Gives the held presses to the box's text field, which has had the keyboard since the frame
// before; call just before the field is drawn. The keys go first, then the characters typed
// after them up to the next key; the rest is given in the next frames, the field's own typing
// waiting behind it, so that everything lands in the order it was typed. True when a held
// Ctrl+Enter is due once the box took all of it.
bool hand_over_keys(HeldKeys& held, ImGuiID field, const MoveByRows& by_rows);

}  // namespace folionix::ui::canvas

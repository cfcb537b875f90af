#pragma once

#include <string_view>

// What every floating editor (comment composer, reply, paragraph, form field) does with the text
// the user typed when the user leaves it: nothing typed is dropped without asking.
namespace folionix::ui::canvas {

enum class LeaveTyped {
    stay,    // the editor stays open
    commit,  // the typed text becomes the edit, as Post or Enter would
    close,   // nothing was typed: the editor closes with nothing to lose
    ask,     // the editor asks before it drops it
};

// A press anywhere outside the editor keeps what was typed.
LeaveTyped on_click_outside(bool typed);

// Escape closes an editor with nothing typed, asks before it drops typed text, and, while that
// question is shown, takes the question away and goes on editing.
LeaveTyped on_escape(bool typed, bool asking);

// Whether `now` holds typing worth asking about: it differs from the text the editor opened with
// and has more than white space.
bool has_typed_text(std::string_view opened, std::string_view now);

}  // namespace folionix::ui::canvas

#pragma once

#include <string>
#include <string_view>

// A labelled password field: what is typed shows masked.
namespace folionix::ui::widgets {

// What the field did this frame.
struct FieldResponse {
    bool changed = false;
    bool focused = false;
    bool lost_focus = false;
};

inline constexpr float kPasswordFieldWidth = 290;

// The translated `english` label, then a masked one-line field 290 points wide that edits
// `text` in place. `id_text` gives the field its identity, so two rows keep apart their focus
// and cursor and the same id finds the same field in the next frame; automation finds the field
// by the label but never reads its text.
FieldResponse password_row(std::string_view english, std::string& text, const char* id_text);

}  // namespace folionix::ui::widgets

#pragma once

#include <string_view>

#include "ui/theme/theme.hpp"

// A large single-choice option of the program's own: a round mark and a 14-point label in a
// 220 × 26 area that reacts as a whole.
namespace folionix::ui::widgets {

inline constexpr float radio_option_width = 220;
inline constexpr float radio_option_height = 26;

// Draws the option at the cursor showing `text` (already translated); the id comes from the
// current id stack and `id_text`. Selected: a filled accent disc with a white dot; otherwise a
// ring in the secondary text colour. Listed for automation as a radio button with its state.
// True when clicked (pointer, keyboard or the automation channel); the caller sets its choice.
bool radio_option(std::string_view id_text, const theme::Palette& palette, bool selected,
                  std::string_view text);

}  // namespace folionix::ui::widgets

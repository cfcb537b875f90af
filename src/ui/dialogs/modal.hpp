#pragma once

#include <string_view>

// The frame of the main window's modal dialogs: a dimmed backdrop over the window and a
// rounded, outlined card in the popup colour.
namespace folionix::ui::dialogs {

inline constexpr int backdrop_alpha = 100;  // black
inline constexpr float modal_rounding = 10;
inline constexpr float modal_padding_x = 20;
inline constexpr float modal_padding_y = 16;

// The greatest height of a dialog's scrolled body in a window whose drawing area is
// `area_height` points high: 120 points less, but at least 200.
float body_max_height(float area_height);

// Shows the modal dialog `name` (its toolkit memory is keyed by the name), `width` points wide
// and centred, its body scrolled beyond `max_body_height`. True when the body is to be drawn;
// then call end_modal after it. The dialog stays open for as long as it is drawn each frame.
bool begin_modal(std::string_view name, float width, float max_body_height);
void end_modal();

}  // namespace folionix::ui::dialogs

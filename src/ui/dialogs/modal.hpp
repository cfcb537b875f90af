#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// The frame of the main window's modal dialogs: a dimmed backdrop over the window and a
// rounded, outlined card in the popup colour. The card holds the dialog's body in a region that
// scrolls when the window is too low for it, and under that region the rows of buttons that end
// the dialog, which so stay in view whatever the window's height.
namespace folionix::ui::dialogs {

inline constexpr int backdrop_alpha = 100;  // black
inline constexpr float modal_rounding = 10;
inline constexpr float modal_padding_x = 20;
inline constexpr float modal_padding_y = 16;

// The greatest height of a dialog's content (body and buttons) in a window whose drawing area
// is `area_height` points high: 120 points less, but at least 200.
float body_max_height(float area_height);

// Shows the modal dialog `name` (its toolkit memory is keyed by the name), `width` points wide
// and centred, its content at most `max_body_height` high. True when the body is to be drawn;
// then call end_modal after it. The dialog stays open for as long as it is drawn each frame.
bool begin_modal(std::string_view name, float width, float max_body_height);
// Ends the scrolled body of the modal being drawn and draws the rows of buttons the body handed
// to footer_row under it; what is drawn next lies in the card itself (a modal stacked on this
// one, the check whether the user dismissed it). end_modal ends the body if this was not called.
void end_modal_body();
void end_modal();

// A row of buttons that ends a dialog: inside a modal's body, `draw` runs when the body ends,
// under it, and the index of the button it reports clicked comes back from the call of the
// same `key` in the next frame (by then the body has been drawn again, unchanged by the click).
// Anywhere else the row is drawn in place and its click given at once.
std::optional<std::size_t> footer_row(unsigned key,
                                      std::function<std::optional<std::size_t>()> draw);
// True once after a frame in which a footer row was clicked: the window must draw the next
// frame even when no input comes, for the click to reach its dialog.
bool take_footer_click();

}  // namespace folionix::ui::dialogs

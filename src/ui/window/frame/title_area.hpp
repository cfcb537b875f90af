#pragma once

#include <string>
#include <string_view>

#include "ui/theme/theme.hpp"
#include "ui/window/widgets/flat_button.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::combine {
struct CombineState;
}  // namespace folionix::ui::combine

// The two title rows of the main window: the document tab strip with the Home tab, the Open
// button and the theme and help buttons; then the menu row with the main menu, the workspace
// modes and the command-search launcher.
namespace folionix::ui::chrome {

// The tab strip, filling the centred row it is drawn in (the whole title row) left to right, in
// `palette`. Tab actions (selecting, closing, moving, reopening) are carried out after the whole
// strip is drawn. The Combine files tab shows while the workspace in `combine` is open. The
// window buttons at each end follow the frame's two layout texts; empty texts draw none.
void title_bar_tabs(AppCore& app, combine::CombineState& combine, const theme::Palette& palette,
                    std::string_view left_buttons, std::string_view right_buttons,
                    float icon_button_side, float tab_height);

// The display-theme menu's "Appearance settings…" item: a click opens Preferences, the dialog
// of the command app.preferences, and closes the menu.
void appearance_settings_item(AppCore& app);

// True once after a frame that left work for the next one (a scroll target); the window then
// draws another frame instead of waiting for input.
bool take_frame_request();

// The main menu's popup, once its button asked for it: the five menus in a scroll area at most
// the screen's height less 24 points (never under 40), at least 64 × 64 points where that
// height allows.
void main_menu_popup_body(AppCore& app);

// The menu row, filling the current region; `divider` is the packed colour of its separators.
void main_menu_row(AppCore& app, ImU32 divider);

// The launcher at the end of the menu row: the quick actions and the search pill that opens
// the command palette.
void command_search_launcher(AppCore& app);

}  // namespace folionix::ui::chrome

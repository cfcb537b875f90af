#pragma once

#include "ui/theme/theme.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The Preferences window: every standing setting, changed in place control by control. There is
// no copy, no Apply and no Cancel; OK only closes the window.
namespace folionix::ui::prefs {

// Draws the window's body for one frame; true in the frame OK was clicked.
bool preferences_window(App& app, const FrameInput& input, const theme::Palette& palette);

// The dialog host's part: while Preferences is the open dialog, shows it as a modal with its
// body scrolled, and closes it on OK.
void draw_preferences(App& app, const FrameInput& input);

// The document session's settings follow the stored settings record, which is what is saved.
void session_from_settings(App& app);
void settings_from_session(App& app);

}  // namespace folionix::ui::prefs

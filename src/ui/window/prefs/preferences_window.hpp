#pragma once

#include <optional>
#include <string>

#include "ui/theme/theme.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The Preferences window: every standing setting, changed in place control by control. There is
// no copy, no Apply and no Cancel; OK only closes the window.
namespace folionix::ui::prefs {

// Draws the window's body for one frame; true in the frame OK was clicked. The date pattern
// being typed is kept in `date_pattern_edit` (none: the field shows the session's).
bool preferences_window(AppCore& app, std::optional<std::string>& date_pattern_edit,
                        const FrameInput& input, const theme::Palette& palette);

// The dialog host's part: while Preferences is the open dialog, shows it as a modal with its
// body scrolled, and closes it on OK. While it is closed no typed date pattern is kept.
void draw_preferences(AppCore& app, std::optional<std::string>& date_pattern_edit,
                      const FrameInput& input);

}  // namespace folionix::ui::prefs

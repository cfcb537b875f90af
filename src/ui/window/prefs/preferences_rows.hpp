#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/reading_params.hpp"
#include "ui/theme/theme.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The rows of the Preferences window: a label, then the row's own controls on the same line,
// each writing straight into the application state or the document session.
namespace folionix::ui::prefs {

// The translated label, then the cursor right after it on the same line.
void row_label(std::string_view english);

// Keeps the next control of `width` on the current line when it fits there; otherwise it starts
// the next line at `indent` (a window x), so that no control is cut off at the window's edge.
void same_line_if_fits(float width, float indent);

void interface_language_row(AppCore& app);
void interface_size_row(AppCore& app, const FrameInput& input);
void tools_panel_side_row(AppCore& app);
void appearance_mode_row(AppCore& app);
void theme_cards(AppCore& app);
void default_mode_row(AppCore& app);
void default_page_display_row(AppCore& app);
void default_zoom_row(AppCore& app);
void units_row(AppCore& app);
void scroll_speed_row(AppCore& app);
void animation_effects_row(AppCore& app);
void reading_colours_row(AppCore& app);
// True when either colour changed.
bool reading_colour_pickers_row(AppCore& app, settings::ReadingParams& colours);
void author_row(AppCore& app);
// The pattern being typed, none while the field shows the session's, is `date_pattern_edit`.
void date_format_row(AppCore& app, std::optional<std::string>& date_pattern_edit);
void date_pattern_row(AppCore& app, std::optional<std::string>& date_pattern_edit,
                      const theme::Palette& palette);
void date_language_row(AppCore& app);
void javascript_box(AppCore& app, const theme::Palette& palette);

// Gives the open documents the current reading colours; a document whose setting changed is
// drawn again.
void apply_reading_colours(AppCore& app);

}  // namespace folionix::ui::prefs

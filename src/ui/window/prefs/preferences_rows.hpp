#pragma once

#include <string_view>

#include "settings/reading_params.hpp"
#include "ui/theme/theme.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The rows of the Preferences window: a label in the window's label column, then the row's
// own controls, each writing straight into the application state or the document session.
namespace folionix::ui::prefs {

// The label column's width; controls start after it so that rows line up.
inline constexpr float label_column = 300;

// The translated label, then the cursor at the controls' column of the same line.
void row_label(std::string_view english);

void interface_language_row(App& app);
void interface_size_row(App& app, const FrameInput& input);
void tools_panel_side_row(App& app);
void appearance_mode_row(App& app);
void theme_cards(App& app);
void default_mode_row(App& app);
void default_page_display_row(App& app);
void default_zoom_row(App& app);
void units_row(App& app);
void scroll_speed_row(App& app);
void animation_effects_row(App& app);
void reading_colours_row(App& app);
// True when either colour changed.
bool reading_colour_pickers_row(App& app, settings::ReadingParams& colours);
void author_row(App& app);
void date_format_row(App& app);
void date_pattern_row(App& app, const theme::Palette& palette);
void date_language_row(App& app);
void javascript_box(App& app, const theme::Palette& palette);

// Gives the open documents the current reading colours; a document whose setting changed is
// drawn again.
void apply_reading_colours(App& app);

}  // namespace folionix::ui::prefs

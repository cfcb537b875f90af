#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_record.hpp"
#include "ui/theme/theme.hpp"

namespace folionix::ui {
struct AppCore;
}

// The Home screen: what the document area shows while no document is: a greeting, the
// recommended tools, the newest PDFs of the pinned folders, the recent files and a privacy note.
namespace folionix::ui::home {

// The whole page, at the cursor, `width` points wide, in the palette given.
void home_screen(const theme::Palette& p, AppCore& app, float width);

// What the home tab's frame runs: the home screen with the palette, state and width it hands
// over, adding nothing of its own.
void body_callback(const theme::Palette& p, AppCore& app, float width);

// Brings forward the tab that already shows the file, or opens it.
void open_listed_file(AppCore& app, const std::string& path);

// The sections, each drawn at the cursor.
void recommended_tools(AppCore& app, const theme::Palette& p, float width);
// The recommended card's wrapping row of tiles: one per recommended tool group, then "Open file".
void tool_cards(AppCore& app, const theme::Palette& p, float width);
void pinned_folders(AppCore& app, const theme::Palette& p, float width);
void recent_files(AppCore& app, const theme::Palette& p, float width);

// The "Recent" heading row, with the button that asks to clear the list while it has entries.
void recent_heading(const std::vector<settings::RecentFile>& recent, bool& clear);
// The heading's "Clear" button, named "Clear Recent Files" for automation and its hover text;
// `clear` tells whether it was clicked.
void clear_recent_button(bool& clear);

// A pinned folder's note in place of its files (English, shown translated): 2 points below the
// heading, wrapped to the width.
void folder_note(const theme::Palette& p, std::string_view english, float width);

}  // namespace folionix::ui::home

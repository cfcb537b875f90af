#pragma once

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::theme {
struct Palette;
}  // namespace folionix::ui::theme

// The tool strip: the column of square tool buttons over the pages of the current tab.
namespace folionix::ui::menus {

// Draws the strip's buttons into the current window, top to bottom: Select, Hand, the three
// comment-tool groups with their flyouts, Edit text & images (Edit workspace), Checkmark,
// Fill & Sign with its flyout, and the Fill & Sign text size for the text and date marks.
void tool_strip(App& app, const theme::Palette& palette);

}  // namespace folionix::ui::menus

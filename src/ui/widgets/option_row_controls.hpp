#pragma once

#include <cstdint>

// The drawn option rows of the print, document-properties and redaction dialogs, each over the
// dialog's own stored value. True when the user changed the value.
namespace folionix::ui::widgets {

// "Resolution:" and its drop-down. The stored dots per inch are rounded every frame the row is
// drawn, chosen or not.
bool print_resolution_row(double& dpi);

// The Initial View tab: the panel shown with the page and the page layout.
bool navigation_combo(std::uint8_t& value);
bool page_layout_combo(std::uint8_t& value);
// The page the document opens at, shown one-based and followed by "of {pages}".
bool open_to_page_row(std::uint64_t& page_index, std::uint64_t page_count);

// The font of a redaction's overlay text. Font names are shown as they are in every language.
bool redaction_font_combo(std::uint8_t& font);

}  // namespace folionix::ui::widgets

#pragma once

#include <cstdint>

// The drawn option rows that the print, document-properties, watermark and redaction dialogs
// share, each over the dialog's own stored value. True when the user changed the value.
namespace folionix::ui::widgets {

// "Resolution:" and its drop-down. The stored dots per inch are rounded every frame the row is
// drawn, chosen or not.
bool print_resolution_row(double& dpi);
// Two-sided printing: off, flip on the long edge, flip on the short edge.
bool two_sided_combo(std::uint8_t& value);

// The Initial View tab: the panel shown with the page and the page layout.
bool navigation_combo(std::uint8_t& value);
bool page_layout_combo(std::uint8_t& value);
// Their lists: every label in value order, the current one marked, a pick stored.
bool navigation_choices(std::uint8_t& value);
bool page_layout_choices(std::uint8_t& value);
// The page the document opens at, shown one-based and followed by "of {pages}".
bool open_to_page_row(std::uint64_t& page_index, std::uint64_t page_count);

// "Size" of the watermark text in points; a size never set starts at 72. The field is greyed,
// its label not, unless `field_enabled` (a text fitted to the page has no size of its own).
bool watermark_size_row(double& points, bool field_enabled);

// The font of a redaction's overlay text. Font names are shown as they are in every language.
bool redaction_font_combo(std::uint8_t& font);

}  // namespace folionix::ui::widgets

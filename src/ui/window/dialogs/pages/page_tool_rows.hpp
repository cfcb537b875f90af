#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/pages/page_range.hpp"
#include "ui/dialogs/shortcuts_dialog.hpp"

// Small rows the page-tool dialogs share: a label cell of a two-column table, a whole-number
// page field and the muted "of {n}" after a range.
namespace folionix::ui::dialogs {

// Starts a table row and draws the translated label in its first cell; the second cell follows.
void tool_label_cell(std::string_view english);

// A whole-number field `width` points wide kept within [low, high]; `name` is what automation
// finds it by. True when the value changed.
bool tool_number_field(const char* id, std::string_view name, std::uint64_t& value,
                       std::uint64_t low, std::uint64_t high, float width);

// "of {name}" with the page count, in the muted text colour, on the same line.
void tool_of_count(std::uint64_t count);

// The translated label with the English text as its stable identifier.
std::string tool_labelled(std::string_view english);

// Rows of a two-column table: the keys in the monospace face, then the description. An empty
// list draws nothing.
void shortcut_grid_rows(std::span<const ShortcutLine> lines);
// The two-column grid of the rows: 24 points between the columns, 6 between the rows.
void shortcut_grid(std::span<const ShortcutLine> lines);

// The "All pages in range / Even pages only / Odd pages only" choice of a page range, a combo
// `width` points wide found by automation as "Subset". True when the choice changed.
bool page_subset_combo(const char* id, pages::PageRange::Subset& subset, float width);
// The combo's items in that order; a click on another item stores it. True when it changed.
bool page_subset_items(pages::PageRange::Subset& subset);
// The item labels, untranslated.
inline constexpr std::array<std::string_view, 3> page_subset_labels{
    "All pages in range", "Even pages only", "Odd pages only"};

}  // namespace folionix::ui::dialogs

#pragma once

#include <cstdint>

#include "ui/pages/page_range.hpp"

// The page-range row of the page-decoration and export dialogs.
namespace folionix::ui::pages {

// The row on one line: its items laid out left to right, texts centred across the fields'
// height.
void page_range_row(PageRange& range, std::uint64_t page_count);

// What the row holds: "All pages" or "Pages from" a first "to" a last page (1 to the page count,
// off with all pages), then the "Subset" drop-down, which stays usable with all pages.
void range_row(PageRange& range, std::uint64_t page_count);

}  // namespace folionix::ui::pages

#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output/page_selection.hpp"

// The text of a typed page selection ("1-3, 5") and back. Unlike the print dialog's reader, ranges
// must name both ends and the result is a set: ascending, each page once.
namespace folionix::ui::page_range {

using engine::kMaxSelectionTextBytes;
using engine::kSelectionPageBudget;

// Page numbers (from 1, optional "+") and ranges "a-b" separated by "," or ";"; "7-3" is read as
// "3-7". Gives 0-based indices in ascending order without repeats; a blank text gives none. The
// first bad item fails the whole text with an out-of-range or not-a-page error.
std::expected<std::vector<std::uint64_t>, engine::PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count);

// Ascending indices as "1-3, 5, 7-8" (pages counted from 1).
std::string format_page_selection(const std::vector<std::uint64_t>& selection);

}  // namespace folionix::ui::page_range

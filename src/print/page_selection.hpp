#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_error.hpp"

namespace folionix::print {

// Which of the selected pages print: their positions in the selection count, not their numbers.
enum class PageSubset : std::uint8_t { All, Odd, Even };

// A selection repeats pages at will ("1-1000000, 1-1000000, ..."), so the list it expands to is
// bounded rather than the text: at most this many entries, or the page count when that is more.
inline constexpr std::size_t kMaxSelectedPages = 100'000;

// One page named by its label (first match, byte for byte, before numbers) or by its number
// (digits with an optional "+"). Gives the 0-based index.
Result<std::uint64_t> resolve_page_token(std::string_view token, std::uint64_t page_count,
                                         std::span<const std::string> labels);

// Keeps the odd or even positions of the list, then reverses it when asked; an empty result
// is NoPages.
Result<std::vector<std::uint64_t>> apply_subset_and_order(std::vector<std::uint64_t> pages,
                                                          PageSubset subset, bool reverse);

// Reads a page selection such as "1-3, 7; iv-vi; 9-" against a document of `page_count` pages
// whose labels (one per page, possibly none) may name pages too: items separated by "," or ";",
// each a page or a range "a-b" whose open left end is the first page and open right end the
// last; a range whose start lies above its end runs downwards. Repeats are kept, in the order
// written. No text, or a blank one, takes every page in order.
Result<std::vector<std::uint64_t>> parse_page_selection(std::uint64_t page_count,
                                                        std::optional<std::string_view> text,
                                                        std::span<const std::string> labels,
                                                        PageSubset subset, bool reverse);

}  // namespace folionix::print

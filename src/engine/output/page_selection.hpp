#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "print/page_selection.hpp"

namespace folionix::engine {

// Why a typed page selection takes no pages.
struct PageSelectionError {
    enum class Kind : std::uint8_t {
        NoPages,     // the selection came out empty
        OutOfRange,  // page: the number as typed, without sign or leading zeros
        NotAPage,    // page: the trimmed token
        TooMany,     // the selection lists more than its limit of pages
    };
    Kind kind = Kind::NoPages;
    std::string page;
    std::uint64_t page_count = 0;

    // "page 7 is out of range (1–3)", "x is not a page number or label",
    // "there are no pages to print".
    std::string to_string() const;
    bool operator==(const PageSelectionError&) const = default;
};

using print::kMaxSelectedPages;

// print::parse_page_selection without page labels, subset or reversal: "1-3, 7; 9-" against a
// document of `page_count` pages gives the 0-based indices in the order written, repeats kept.
std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count);

// A page selection as the user types it in a page field or the `select` option: unlike the
// print dialog's reader, ranges must name both ends and the result is a set, ascending, each
// page once.
inline constexpr std::size_t kMaxSelectionTextBytes = 16384;
// All ranges of one text together may name at most this many pages (a page once per range).
inline constexpr std::uint64_t kSelectionPageBudget = 1'000'000;

// Page numbers (from 1, optional "+") and ranges "a-b" separated by "," or ";"; "7-3" is read as
// "3-7". Gives 0-based indices in ascending order without repeats; a blank text gives none. The
// first bad item fails the whole text with an out-of-range or not-a-page error.
std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_typed_pages(
    std::string_view text, std::uint64_t page_count);

// The error in the print dialog's words, which the catalogue translates.
print::PrintError as_print_error(const PageSelectionError& error);

}  // namespace folionix::engine

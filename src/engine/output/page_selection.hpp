#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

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

// A selection repeats pages at will ("1-1000000, 1-1000000, ..."), so the list it expands to is
// bounded rather than the text: at most this many entries, or the page count when that is more.
inline constexpr std::size_t kMaxSelectedPages = 100'000;

// Reads a page selection such as "1-3, 7; 9-" against a document of `page_count` pages: items
// separated by "," or ";", each a page number (an optional "+" allowed) or a range "a-b" whose
// open left end is the first page and open right end the last; a range whose start lies above
// its end runs downwards. Gives the 0-based indices in the order written, repeats kept. A blank
// text takes every page in order.
std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count);

}  // namespace folionix::engine

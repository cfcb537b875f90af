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

}  // namespace folionix::engine

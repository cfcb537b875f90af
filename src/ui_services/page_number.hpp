#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace folionix::ui::pages {

struct PageOutOfRange {
    std::uint64_t number = 0;
    std::uint64_t page_count = 0;
    bool operator==(const PageOutOfRange&) const = default;
};

struct NotANumber {
    std::string text;  // as typed, untrimmed
    bool operator==(const NotANumber&) const = default;
};

// A 0-based page index, or why the item names no page.
using PageNumber = std::variant<std::uint64_t, PageOutOfRange, NotANumber>;

// One item of a page selection: a 1-based number with an optional "+", spaces around allowed.
PageNumber parse_page_number(std::uint64_t page_count, std::string_view text);

}  // namespace folionix::ui::pages

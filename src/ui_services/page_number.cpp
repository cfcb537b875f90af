/*
 * Turns one typed item into a 0-based index or a typed refusal, working on a trimmed view so that
 * the original text stays available for the error.
 */
#include "ui_services/page_number.hpp"

#include <charconv>

namespace folionix::ui::pages {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

PageNumber parse_page_number(std::uint64_t page_count, std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    if (s.starts_with('+'))
        s.remove_prefix(1);
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // A number too large for 64 bits is refused here through the error code, and "12a" because
    // parsing stops before the end.
    if (s.empty() || s.front() < '0' || s.front() > '9' || error != std::errc() ||
        end != s.data() + s.size()) {
        return NotANumber{std::string(text)};
    }
    // With 10 pages, "10" becomes index 9, while "0" and "11" are out of range.
    if (n == 0 || n > page_count) {
        return PageOutOfRange{n, page_count};
    }
    return n - 1;
}

}  // namespace folionix::ui::pages

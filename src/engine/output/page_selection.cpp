#include "engine/output/page_selection.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/white_space.hpp"

namespace folionix::engine {

std::string PageSelectionError::to_string() const {
    switch (kind) {
        case Kind::NoPages:
            return "there are no pages to print";
        case Kind::OutOfRange:
            return fmt::format("page {} is out of range (1\u2013{})", page, page_count);
        case Kind::NotAPage:
            return fmt::format("{} is not a page number or label", page);
        case Kind::TooMany:
            return "the selection takes too many pages";
    }
    return {};
}

namespace {

using Parsed = std::expected<std::uint64_t, PageSelectionError>;

// A page token: decimal digits with an optional leading "+". Gives the 0-based index.
Parsed page_token(std::string_view token, std::uint64_t page_count) {
    std::string_view digits = token;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    const bool is_number =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!is_number)
        return std::unexpected(
            PageSelectionError{PageSelectionError::Kind::NotAPage, std::string(token), page_count});
    const std::size_t first_nonzero = digits.find_first_not_of('0');
    digits = first_nonzero == std::string_view::npos ? "0" : digits.substr(first_nonzero);
    // More digits than the page count has can't name a page; they also can't be held in 64 bits.
    std::uint64_t n = 0;
    bool in_range = digits.size() <= 19;
    if (in_range) {
        for (char c : digits)
            n = n * 10 + static_cast<std::uint64_t>(c - '0');
        in_range = n >= 1 && n <= page_count;
    }
    if (!in_range)
        return std::unexpected(PageSelectionError{PageSelectionError::Kind::OutOfRange,
                                                  std::string(digits), page_count});
    return n - 1;
}

// One end of a range; an empty end is the first or the last page.
Parsed range_end(std::string_view text, std::uint64_t open_end, std::uint64_t page_count) {
    const std::string_view token = base::trim_white_space(text);
    if (token.empty())
        return open_end;
    return page_token(token, page_count);
}

}  // namespace

std::expected<std::vector<std::uint64_t>, PageSelectionError> parse_page_selection(
    std::string_view text, std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    const std::uint64_t limit = std::max<std::uint64_t>(kMaxSelectedPages, page_count);
    const auto add = [&](std::uint64_t page) {
        if (pages.size() >= limit)
            return false;
        pages.push_back(page);
        return true;
    };
    const PageSelectionError too_many{PageSelectionError::Kind::TooMany, {}, page_count};

    if (base::trim_white_space(text).empty()) {
        for (std::uint64_t page = 0; page < page_count; ++page)
            if (!add(page))
                return std::unexpected(too_many);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view item = base::trim_white_space(text.substr(start, end - start));
        start = end + 1;
        if (item.empty())
            continue;
        const std::size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            auto page = page_token(item, page_count);
            if (!page)
                return std::unexpected(page.error());
            if (!add(*page))
                return std::unexpected(too_many);
            continue;
        }
        auto first = range_end(item.substr(0, dash), 0, page_count);
        if (!first)
            return std::unexpected(first.error());
        auto last =
            range_end(item.substr(dash + 1), page_count == 0 ? 0 : page_count - 1, page_count);
        if (!last)
            return std::unexpected(last.error());
        // Only "-" gets here without pages: there is no first or last page for it to take.
        if (page_count == 0)
            continue;
        const bool upward = *first <= *last;
        for (std::uint64_t page = *first;; upward ? ++page : --page) {
            if (!add(page))
                return std::unexpected(too_many);
            if (page == *last)
                break;
        }
    }
    if (pages.empty())
        return std::unexpected(
            PageSelectionError{PageSelectionError::Kind::NoPages, {}, page_count});
    return pages;
}

}  // namespace folionix::engine

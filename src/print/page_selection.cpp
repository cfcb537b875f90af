/*
 * Turns a typed page selection into a list of 0-based page indices. parse_page_selection splits
 * the text at commas and semicolons and tries each item as a whole label, then as a single page or
 * as a range, with labels taking precedence over numbers. Ranges pass through append_range, which
 * keeps the list within its limit. The finished list then goes through the odd or even subset and
 * the reversal, and an empty result is an error.
 */
#include "print/page_selection.hpp"

#include <algorithm>

#include "base/white_space.hpp"

namespace folionix::print {

namespace {

// Digits with an optional leading "+", within 64 bits.
std::optional<std::uint64_t> page_number(std::string_view token) {
    if (token.starts_with('+'))
        token.remove_prefix(1);
    if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : token) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checks before multiplying that n * 10 + digit still fits. With n = 1844674407370955161 a
        // final 5 gives exactly the largest 64-bit value and passes, while a 6 is refused.
        if (n > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

bool has_label(std::span<const std::string> labels, std::string_view text) {
    return std::find(labels.begin(), labels.end(), text) != labels.end();
}

// Appends the pages of a range, downwards when `first` lies above `last`.
bool append_range(std::vector<std::uint64_t>& pages, std::uint64_t first, std::uint64_t last,
                  std::uint64_t limit) {
    const bool upward = first <= last;
    // The loop has no end condition of its own: it stops on equality before stepping, so a range
    // running down to page 0 does not wrap around.
    for (std::uint64_t page = first;; upward ? ++page : --page) {
        // On failure the pages added so far stay in the list, so a caller has to give up the whole
        // selection.
        if (pages.size() >= limit)
            return false;
        pages.push_back(page);
        if (page == last)
            return true;
    }
}

struct Range {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

// A range whose ends are themselves labels holding "-" ("A-1-A-3"): each "-" is tried from the
// left, and only where one side is such a label. Failed tries say nothing.
std::optional<Range> labelled_range(std::string_view item, std::uint64_t page_count,
                                    std::span<const std::string> labels) {
    const bool any_dashed = std::any_of(labels.begin(), labels.end(), [](const std::string& l) {
        return l.find('-') != std::string::npos;
    });
    if (!any_dashed)
        return std::nullopt;
    const auto dashed_label = [&](std::string_view side) {
        return side.find('-') != std::string_view::npos && has_label(labels, side);
    };
    // For "A-1-A-3" with labels "A-1" and "A-3", the first dash leaves "A" and "1-A-3", neither a
    // label, and is passed over. The second gives both labels and settles the range.
    for (std::size_t dash = item.find('-'); dash != std::string_view::npos;
         dash = item.find('-', dash + 1)) {
        const std::string_view left = base::trim_white_space(item.substr(0, dash));
        const std::string_view right = base::trim_white_space(item.substr(dash + 1));
        const bool left_matches = dashed_label(left);
        const bool right_matches = dashed_label(right);
        if (!left_matches && !right_matches)
            continue;
        std::optional<std::uint64_t> first;
        // An open start means the first page, as in "-A-3".
        if (left.empty() && right_matches)
            first = 0;
        else if (auto page = resolve_page_token(left, page_count, labels))
            first = *page;
        std::optional<std::uint64_t> last;
        // An open end runs to the last page; the count is checked first because 0 - 1 would wrap.
        if (right.empty() && page_count > 0)
            last = page_count - 1;
        else if (auto page = resolve_page_token(right, page_count, labels))
            last = *page;
        // If either side names no page, the next dash is tried, and when none works the caller
        // falls back to a plain split.
        if (first && last)
            return Range{*first, *last};
    }
    return std::nullopt;
}

}  // namespace

Result<std::uint64_t> resolve_page_token(std::string_view token, std::uint64_t page_count,
                                         std::span<const std::string> labels) {
    token = base::trim_white_space(token);
    // Labels win over numbers: with labels "i", "ii", "1" the token "1" is index 2, not 0. If a
    // label occurs twice, the first page bearing it is taken.
    const auto label = std::find(labels.begin(), labels.end(), token);
    if (label != labels.end())
        return static_cast<std::uint64_t>(label - labels.begin());
    if (auto n = page_number(token)) {
        // Typed numbers count from 1 and indices from 0, so 0 is out of range just as page_count +
        // 1 is.
        if (*n >= 1 && *n <= page_count)
            return *n - 1;
        return std::unexpected(PrintError::page_out_of_range(*n, page_count));
    }
    return std::unexpected(PrintError::not_a_page(std::string(token)));
}

Result<std::vector<std::uint64_t>> apply_subset_and_order(std::vector<std::uint64_t> pages,
                                                          PageSubset subset, bool reverse) {
    if (subset != PageSubset::All) {
        // Odd and even go by position in the selection, not by page number: of the indices 4, 5,
        // 6, Odd keeps 4 and 6.
        const std::size_t keep = subset == PageSubset::Odd ? 0 : 1;
        std::size_t out = 0;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (i % 2 == keep)
                pages[out++] = pages[i];
        pages.resize(out);
    }
    // Reversal comes after the subset. Done first, it would swap odd and even positions in a list
    // of even length.
    if (reverse)
        std::reverse(pages.begin(), pages.end());
    // Can also happen to a valid selection, such as the even subset of a single page.
    if (pages.empty())
        return std::unexpected(PrintError::no_pages());
    return pages;
}

Result<std::vector<std::uint64_t>> parse_page_selection(std::uint64_t page_count,
                                                        std::optional<std::string_view> text,
                                                        std::span<const std::string> labels,
                                                        PageSubset subset, bool reverse) {
    // Repeated pages count each time, so "1-5,1-5" takes ten places. The limit never falls below
    // the page count, so selecting every page once fits.
    const std::uint64_t limit = std::max<std::uint64_t>(kMaxSelectedPages, page_count);
    std::vector<std::uint64_t> pages;
    const std::string_view trimmed = base::trim_white_space(text.value_or(""));
    if (trimmed.empty()) {
        if (page_count > limit)
            return std::unexpected(PrintError::too_many_pages());
        for (std::uint64_t page = 0; page < page_count; ++page)
            pages.push_back(page);
        return apply_subset_and_order(std::move(pages), subset, reverse);
    }
    std::size_t start = 0;
    // After the last item start is one past the size, which ends the loop. A trailing separator
    // leaves start equal to the size and yields one more, empty item, which is skipped.
    while (start <= trimmed.size()) {
        std::size_t end = trimmed.find_first_of(",;", start);
        if (end == std::string_view::npos)
            end = trimmed.size();
        const std::string_view item = base::trim_white_space(trimmed.substr(start, end - start));
        start = end + 1;
        if (item.empty())
            continue;
        // Tested before looking for a dash, so a label such as "A-1" is one page and not a range.
        if (has_label(labels, item)) {
            if (pages.size() >= limit)
                return std::unexpected(PrintError::too_many_pages());
            pages.push_back(static_cast<std::uint64_t>(
                std::find(labels.begin(), labels.end(), item) - labels.begin()));
            continue;
        }
        const std::size_t dash = item.find('-');
        if (dash == std::string_view::npos) {
            auto page = resolve_page_token(item, page_count, labels);
            if (!page)
                return std::unexpected(page.error());
            if (!append_range(pages, *page, *page, limit))
                return std::unexpected(PrintError::too_many_pages());
            continue;
        }
        std::optional<Range> range = labelled_range(item, page_count, labels);
        if (!range) {
            // Splits at the first dash only, so "1-2-3" leaves "2-3" on the right, which is
            // reported as not a page.
            const std::string_view left = base::trim_white_space(item.substr(0, dash));
            const std::string_view right = base::trim_white_space(item.substr(dash + 1));
            Range plain;
            // An empty left side keeps the default start of 0. In ten pages, "3-" gives 2 to 9,
            // "-3" gives 0 to 2 and "-" gives them all.
            if (!left.empty()) {
                auto page = resolve_page_token(left, page_count, labels);
                if (!page)
                    return std::unexpected(page.error());
                plain.first = *page;
            }
            if (right.empty()) {
                plain.last = page_count == 0 ? 0 : page_count - 1;
            } else {
                auto page = resolve_page_token(right, page_count, labels);
                if (!page)
                    return std::unexpected(page.error());
                plain.last = *page;
            }
            // Only "-" of an empty document gets here without pages to take.
            if (page_count == 0)
                continue;
            range = plain;
        }
        // Ends may come in either order: "5-3" adds 4, 3, 2.
        if (!append_range(pages, range->first, range->last, limit))
            return std::unexpected(PrintError::too_many_pages());
    }
    return apply_subset_and_order(std::move(pages), subset, reverse);
}

}  // namespace folionix::print

/*
 * Turns a page range into ascending 0-based page indices by clamping the span to the document and
 * then filtering on the page number.
 */
#include "ui/pages/page_range.hpp"

#include <algorithm>

namespace folionix::ui::pages {

std::vector<std::uint64_t> range_pages(const PageRange& range, std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    if (page_count == 0)
        return pages;
    // all_pages lifts only the span; the subset still filters below.
    std::uint64_t first = 1;
    std::uint64_t last = page_count;
    if (!range.all_pages) {
        first = std::max<std::uint64_t>(range.first, 1);
        last = std::min(range.last, page_count);
    }
    for (std::uint64_t number = first; number <= last; ++number) {
        // Parity is that of the 1-based number: Even in 4 pages gives indices 1 and 3.
        const bool even = number % 2 == 0;
        if (range.subset == PageRange::Subset::Even && !even)
            continue;
        if (range.subset == PageRange::Subset::Odd && even)
            continue;
        pages.push_back(number - 1);
    }
    return pages;
}

}  // namespace folionix::ui::pages

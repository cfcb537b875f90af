/*
 * Turns a split rule into cut positions, sorts them without repeats, and closes a half-open range
 * at each cut and at the page count. Zero pages give no ranges.
 */
#include "organize/split_points.hpp"

#include <algorithm>

namespace folionix::organize {

std::vector<PageRange> split_points(std::uint64_t page_count, const SplitRule& rule) {
    std::vector<std::uint64_t> cuts;
    // Ten pages with n = 4 are cut at 4 and 8: [0, 4), [4, 8), [8, 10).
    if (const auto* every = std::get_if<SplitRule::Every>(&rule.rule)) {
        const std::uint64_t n = std::max<std::uint64_t>(every->n, 1);
        // Stepping with an overflow check: n near the 64-bit limit must not wrap back below.
        for (std::uint64_t p = n; p < page_count;) {
            cuts.push_back(p);
            if (__builtin_add_overflow(p, n, &p))
                break;
        }
    } else {
        for (std::uint64_t p : std::get<SplitRule::At>(rule.rule).positions) {
            // A cut at 0 or at page_count would bound an empty part, so it is dropped.
            if (p != 0 && p < page_count)
                cuts.push_back(p);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<PageRange> ranges;
    std::uint64_t start = 0;
    for (std::uint64_t p : cuts) {
        if (p > start) {
            ranges.push_back(PageRange{start, p});
            start = p;
        }
    }
    if (start < page_count)
        ranges.push_back(PageRange{start, page_count});
    return ranges;
}

}  // namespace folionix::organize

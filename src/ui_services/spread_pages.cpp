/*
 * Works out which 0-based pages share the view with the current one, after clamping that one to
 * the last page.
 */
#include "ui_services/spread_pages.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

std::vector<std::uint64_t> spread_pages(std::uint64_t page_count, std::uint64_t current,
                                        bool side_by_side, bool cover_alone) {
    if (page_count == 0) {
        return {};
    }
    const std::uint64_t d = std::min(current, page_count - 1);
    if (!side_by_side) {
        return {d};
    }
    if (cover_alone && d == 0) {
        return {0};
    }
    // With a lone cover, pairs start at odd indexes (4 gives 3 and 4), otherwise at even ones (5
    // gives 4 and 5). Index 0 has already returned in the cover case, so d - 1 can't wrap.
    const std::uint64_t left = cover_alone ? (d % 2 == 0 ? d - 1 : d) : d - d % 2;
    if (left + 1 < page_count) {
        return {left, left + 1};
    }
    return {left};
}

}  // namespace folionix::ui::canvas

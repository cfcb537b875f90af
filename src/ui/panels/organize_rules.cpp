/*
 * Chooses the pages an operation applies to and sizes a blank page to match its neighbour.
 */
#include "ui/panels/organize_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace folionix::ui::panels {

std::vector<std::uint64_t> pages_to_act_on(const std::set<std::uint64_t>& selection,
                                           std::uint64_t current_page) {
    if (selection.empty())
        return {current_page};
    return {selection.begin(), selection.end()};
}

engine::EditOp::InsertBlankPage blank_page_after(std::span<const engine::PageInfo> pages,
                                                 std::uint64_t target) {
    engine::EditOp::InsertBlankPage blank;
    // The largest index stays put, because adding 1 would wrap to 0 and insert at the front.
    blank.at = target == std::numeric_limits<std::uint64_t>::max() ? target : target + 1;
    if (target < pages.size()) {
        const engine::PageInfo& page = pages[target];
        // The absolute value allows for swapped corners: x0 = 612 and x1 = 0 still give a width of
        // 612.
        blank.width = std::max(1.0, std::fabs(static_cast<double>(page.x1) - page.x0));
        blank.height = std::max(1.0, std::fabs(static_cast<double>(page.y1) - page.y0));
    }
    return blank;
}

}  // namespace folionix::ui::panels

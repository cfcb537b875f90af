/*
 * Keeps a short, time-ordered list of markups: record appends, shown_on filters by page and age,
 * and clear_page removes what a new image already shows.
 */
#include "ui/canvas/recent_markups.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

void RecentMarkups::record(double now, std::uint64_t page, std::uint8_t kind,
                           std::span<const std::array<float, 4>> rects) {
    if (kind < first_kind || kind > last_kind) return;
    // Expired entries go first, so a live one is given up only when sixteen live ones remain.
    std::erase_if(entries, [&](const Entry& e) { return now - e.time >= lifetime; });
    if (entries.size() >= limit) entries.erase(entries.begin());
    entries.push_back({{rects.begin(), rects.end()}, page, now, false, kind});
}

void RecentMarkups::clear_page(std::uint64_t page) {
    std::erase_if(entries, [&](const Entry& e) { return e.page == page && e.settled; });
}

std::vector<const RecentMarkups::Entry*> RecentMarkups::shown_on(std::uint64_t page, double now) const {
    std::vector<const Entry*> shown;
    for (const Entry& e : entries)
        if (e.page == page && now - e.time < lifetime) shown.push_back(&e);
    // The pointers refer into entries and hold only until that vector next changes.
    return shown;
}

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas/find_state.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The floating find bar of a document tab's page view: the query, the hit counter, previous and
// next, the match options and close. It edits the tab's find state only; the page view acts on
// what it reports.
namespace folionix::ui::canvas {

struct FindBarRequests {
    int step = 0;  // -1 previous, 1 next
    bool close = false;
};

// The counter: "{c} of {n}{more}", "Searching… {s}/{p}" or "No matches"; empty without a
// query. `searched` pages have their text (or failed to give one) out of `pages`.
std::string find_count_label(const FindState& find, std::uint64_t searched, std::uint64_t pages);

// Draws the bar pinned to the top-right corner of the page view `view`.
FindBarRequests find_bar(FindState& find, const ScreenRect& view, std::uint64_t searched,
                         std::uint64_t pages);

}  // namespace folionix::ui::canvas

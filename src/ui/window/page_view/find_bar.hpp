#pragma once

#include <cstdint>
#include <set>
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
// query. `searched` pages have their text (or failed to give one) out of `pages`; the count
// keeps its "+" while `unsearched` pages of those failed, for it is not the whole count then.
std::string find_count_label(const FindState& find, std::uint64_t searched, std::uint64_t pages,
                             std::size_t unsearched);

// What the bar says of the pages whose text could not be read (0-based numbers): the page
// named when there is one, else how many; empty without a query or when none failed.
std::string unsearched_pages_note(const FindState& find, const std::set<std::uint64_t>& pages);

// The options popup's body: "Whole words only", then "Case-sensitive"; a change of either
// empties `searched`, so the page view searches again with the same words.
void find_options_menu(std::string& searched, bool& case_sensitive, bool& whole_words);

// Draws the bar pinned to the top-right corner of the page view `view`.
FindBarRequests find_bar(FindState& find, const ScreenRect& view, std::uint64_t searched,
                         std::uint64_t pages, const std::set<std::uint64_t>& unsearched);

}  // namespace folionix::ui::canvas

namespace folionix::ui::panels {

// The same two options side by side in one row, for a page that shows the search; a change
// empties `searched` alike. `after_each_box`, when given, runs after each box is drawn (for the
// page's own touches to it).
void search_options(FindState& find, void (*after_each_box)() = nullptr);

}  // namespace folionix::ui::panels

#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

// The arithmetic of the Pages side panel: deleting the selection, where dragged pages land, and
// what a finished drag moves. The panel draws; these decide.
namespace folionix::ui::widgets {

// Thumbnails are at most 150 points wide and leave 40 points of the panel's width for the row;
// a panel narrower than that still draws 1-point thumbnails rather than a negative width.
float thumbnail_width(float available_width);

// What Delete removes: the selection in ascending order, or the current page alone when nothing
// is selected; none when that would remove every page. `current` is the page shown afterwards.
struct PageDeletion {
    std::vector<std::uint64_t> pages;
    std::uint64_t current = 0;
};
std::optional<PageDeletion> delete_selected_pages(const std::set<std::uint64_t>& selection,
                                                  std::uint64_t current, std::uint64_t page_count);

// One drawn page row: its page and its vertical extent on screen.
struct PageRowSpan {
    std::uint64_t page = 0;
    float top = 0;
    float bottom = 0;
};

// The page before which something dropped at height `y` goes: the row whose vertical centre is
// nearest (the earlier row on a tie), plus one when `y` is at or below that centre. None
// without rows.
std::optional<std::uint64_t> insertion_index(std::span<const PageRowSpan> rows, float y);

// Where the insertion line is drawn for an index: the top edge of the row at the index less 3,
// or past the last row, its bottom edge plus `past_end_gap`.
std::optional<float> insertion_line_y(std::span<const PageRowSpan> rows, std::uint64_t index,
                                      float past_end_gap);

// A finished drag of `dragged` released before page `insertion`: the pages in ascending order,
// the target counted among the pages that stay, and the new current page and selection. None
// when the pages would stay where they are.
struct PageMove {
    std::vector<std::uint64_t> pages;
    std::uint64_t target = 0;
    std::uint64_t current = 0;
    std::set<std::uint64_t> selection;
};
std::optional<PageMove> move_dragged_pages(std::vector<std::uint64_t> dragged,
                                           std::uint64_t insertion, std::uint64_t current);

// While dragging near an edge of the panel the list scrolls 10 points towards it: negative
// towards the start.
float edge_scroll(float y, float visible_top, float visible_bottom);

}  // namespace folionix::ui::widgets

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/canvas/page_grid_action.hpp"

// The buttons of the organise view that request a page action. A click replaces whatever action
// is pending; the view carries it out after the frame.
namespace folionix::ui::canvas {

// Rotate counterclockwise, rotate clockwise and delete for one page tile. `page_label` is shown
// in the tooltips; the delete button stays greyed while the document has a single page.
void page_tile_buttons(bool enabled, std::string_view page_label, std::uint64_t page_index,
                       std::uint64_t page_count, std::optional<PageGridAction>& pending);

// "Move earlier" and "Move later" for the selected block of pages.
void move_pages_buttons(bool enabled, std::uint64_t first_selected,
                           std::uint64_t last_selected, std::uint64_t page_count, const std::vector<std::uint64_t>& selection,
                           std::optional<PageGridAction>& pending);

// The view's own buttons of the header, each greyed unless `enabled`; true when clicked.
// "Save pages" (primary), "Larger pages" and "Smaller pages" (30-point icon buttons).
bool save_pages_button(bool enabled);
bool larger_pages_button(bool enabled);
bool smaller_pages_button(bool enabled);

// The row under a thumbnail that holds its turn and delete buttons, 3 points apart.
void page_hover_row(bool enabled, std::string_view page_label, std::uint64_t page_index,
                    std::uint64_t page_count, std::optional<PageGridAction>& pending);

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <string>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/screen_geometry.hpp"

// The selection check box in the corner of a page card of the organise grid.
namespace folionix::ui::canvas {

// The 20 × 20 square 8 points in from the card's top-left corner.
ScreenRect page_check_box_rect(const ScreenRect& card);

// A check box without text showing whether the page is selected, drawn in its own child area so
// that the card under it does not take the click; `name` ("Select page 3") is its tooltip and
// its accessible label. True when clicked.
bool page_check_box(const ScreenRect& rect, bool page_selected, const std::string& name);

// A click on the box adds the page to the selection or takes it out, leaving the other pages.
void toggle_page_selection(DocumentTab& tab, std::uint64_t page);

}  // namespace folionix::ui::canvas

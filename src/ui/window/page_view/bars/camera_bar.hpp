#pragma once

#include "ui/canvas/document_tab.hpp"

// The floating bar over the page view while the camera tool is open: "Enhance page" before the
// photographed page is enhanced, its colour modes, clean-up, rotation and follow-ups after.
// The bar never changes the document: it queues the tab's pending action, which the
// application runs after the frame (enhance 8, leave 9, rotate 10, re-apply 11, command 12).
namespace folionix::ui::bars {

// The bar's items in one row at the cursor, or in two when `two_rows` (a narrow view). `allowed`:
// the document may be changed now.
void camera_page_bar(DocumentTab& tab, bool allowed, bool two_rows = false);

}  // namespace folionix::ui::bars

#pragma once

#include <optional>

namespace folionix::ui::combine {

// The width the page-size control takes in the toolbar, in points.
float page_size_control_width();

// Smaller pages, a slider, the percentage (a click resets it) and Larger pages, reading the
// card size `size` as it was at the start of the frame. A change only writes `request`, which
// the grid applies; the new size shows from the next frame on.
void page_size_control(float size, std::optional<float>& request);

}  // namespace folionix::ui::combine

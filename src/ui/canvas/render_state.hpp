#pragma once

#include <cstdint>

#include "ui/canvas/document_tab.hpp"
#include "ui/records/record_helpers.hpp"

// What the page view holds of one page's image, as the automation snapshot reports it.
namespace folionix::ui::canvas {

// Ready with the image's size when one arrived, Failed with the renderer's reason, Pending while
// a whole-page request for the page waits or runs, else None.
PageImageState render_state(const DocumentTab& tab, std::uint64_t page);

}  // namespace folionix::ui::canvas

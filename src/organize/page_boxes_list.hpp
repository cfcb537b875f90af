#pragma once

#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/page_box_edit.hpp"

namespace folionix::organize::boxes {

// The five boxes of one page as a viewer sees them, in default user space.
struct PageBoxes {
    Rect media, crop, bleed, trim, art;

    bool operator==(const PageBoxes&) const = default;
};

// Every page's effective boxes in page order: the crop box clipped to the media box, the bleed,
// trim and art boxes (never inherited) clipped to the media box and defaulting to the crop box.
Result<std::vector<PageBoxes>> page_boxes(const cos::Document& document);

}  // namespace folionix::organize::boxes

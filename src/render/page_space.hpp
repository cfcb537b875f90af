#pragma once

#include <cstdint>

#include "render/text_types.hpp"

namespace folionix::render {

// The boxes of a page as the document gives them, in PDF user space (corners in any order).
struct PageBoxes {
    Box media;
    Box crop;
    float user_unit = 1;
    std::int64_t rotate = 0;
};

struct PageSize {
    float width = 0;
    float height = 0;
};

// Size of the page as displayed: media box ∩ crop box, scaled by the user unit, turned by the
// rotation; A4 when the boxes leave no area.
PageSize page_space_size(const PageBoxes& page);

// The page's rotation reduced to 0, 90, 180 or 270 (other values count as 0).
int normalized_rotation(std::int64_t rotate);

}  // namespace folionix::render

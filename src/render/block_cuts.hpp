#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

// Orders a region's items (given by their boxes) the way a reader takes a page set in columns:
// a region is split at an empty strip at least `gutter` wide that runs down its whole height,
// its parts read left to right, or else at the widest empty band across it, the upper part
// first. A region that splits no further is handed to `leaf`, which returns the given items in
// its own order.
std::vector<std::size_t> order_by_cuts(
    const std::vector<Box>& boxes, float gutter,
    const std::function<std::vector<std::size_t>(std::vector<std::size_t>)>& leaf);

}  // namespace folionix::render

// Where a page's content draws pictures and form drawings (Do and inline images), so text set
// again beside them can stop short of them as it stops short of other text.
#pragma once

#include <vector>

#include "content/operation.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// The page-space boxes of the drawn objects, in content order.
std::vector<Box> drawn_object_boxes(const std::vector<content::Operation>& operations);

}  // namespace folionix::edit

#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// Moves image and form drawings of one page (numbers of `image_placements`) by one page-space
// offset, in one rewrite of the page's content. A drawing inside the usual q cm Do Q wrapper
// gets its cm changed, a clipped group moves with its clip, anything else is wrapped in its
// own shifting cm. The caller works on a copy: a refusal may leave it half written.
Result<void> move_images(cos::Document& document, std::uint64_t page_index,
                         const std::vector<std::uint64_t>& images, double dx, double dy);

}  // namespace folionix::edit

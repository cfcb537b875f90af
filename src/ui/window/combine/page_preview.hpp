#pragma once

#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

// The page preview over the workspace while one is asked for: one taken page of a file at a
// time, paged by its buttons and the arrow and page keys, closed by "Close", Escape or a click
// beside it.
void page_preview(CombineState& state, std::uint32_t max_texture_side);

}  // namespace folionix::ui::combine

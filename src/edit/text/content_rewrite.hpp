#pragma once

#include <vector>

#include "content/operation.hpp"

namespace folionix::edit {

// What a show that starts a line by itself (' and ") does before it draws: the spacing it sets
// and the move to the next line, which whatever takes its place must keep.
std::vector<content::Operation> next_line_moves(const content::Operation& show);

}  // namespace folionix::edit

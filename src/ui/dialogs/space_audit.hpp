#pragma once

#include <cstdint>
#include <string>

#include "optimize/space_audit.hpp"

// The Space Audit's rows are the optimiser library's; the dialog adds their cell texts.
namespace folionix::ui::optimize {

using SpaceCategory = folionix::optimize::SpaceCategory;
using SpaceUsage = folionix::optimize::SpaceRow;
using folionix::optimize::category_label;

// A row of the table: the bytes without grouping and the percent with two decimals and "%".
std::string bytes_cell(std::uint64_t bytes);
std::string percent_cell(double percent);

}  // namespace folionix::ui::optimize

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "annot/appearance/path_budget.hpp"
#include "annot/curve_text.hpp"

namespace folionix::annot {

// The closed scalloped outline of a polygon (points not repeated at the end) with scallops of
// about twice `scallop_size` along each edge, always bulging outward; no painting operator.
// None when the scallops would overrun the budget.
std::optional<std::string> cloud_path(const std::vector<Point>& points, double scallop_size,
                                      PathBudget& budget);

}  // namespace folionix::annot

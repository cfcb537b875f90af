#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "annot/dict_values.hpp"
#include "cos/object.hpp"

namespace folionix::annot {

using Numbers = std::vector<double>;

// Filters that keep a list only when it has the shape its entry needs.
// Exactly four finite numbers (a rectangle, a line's end points).
std::optional<Numbers> keep_finite_rect(std::optional<Numbers> numbers);
// At least two points: four numbers or more, an even count, all finite.
std::optional<Numbers> keep_point_list(std::optional<Numbers> numbers);
// Exactly two numbers, both above 0.
std::optional<Numbers> keep_positive_pair(std::optional<Numbers> numbers);
// Non-empty and a multiple of eight long.
std::optional<Numbers> keep_quad_points(std::optional<Numbers> numbers);
// Exactly four numbers, each 0 or more.
std::optional<Numbers> keep_rect_differences(std::optional<Numbers> numbers);
// Four or six numbers (two or three points).
std::optional<Numbers> keep_callout_line(std::optional<Numbers> numbers);

}  // namespace folionix::annot

#pragma once

#include <cstdint>
#include <string>

namespace folionix::ui {

// The page view's page-size label in the chosen unit (0 inches, 1 millimetres, 2 centimetres,
// 3 points): "8.50 × 11.00 in", "215.9 × 279.4 mm", "21.59 × 27.94 cm", "612.0 × 792.0 pt".
// An unknown unit shows points.
std::string format_page_size(std::uint8_t unit, double width_points, double height_points);

}  // namespace folionix::ui

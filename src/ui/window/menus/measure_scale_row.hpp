#pragma once

namespace folionix::ui::measure_ui {

// The drawing scale's two numbers: page distance in points (1e-6 to 1e9) "=" real distance in
// the scale's unit (1e-6 to 1e12), so the scale is never zero or negative.
void scale_row(double& points, double& value);

}  // namespace folionix::ui::measure_ui

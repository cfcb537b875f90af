#pragma once

#include <span>
#include <string>

#include "annot/measure/measurement_list.hpp"

// The texts of the measurement panel's list of the document's measurements.
namespace folionix::ui::panels {

// "Page 5: 2.50 in Door" (the page number counted from 1, then the value text and the label).
std::string measurement_row(const annot::measure::SavedMeasurement& measurement);

// The hover text of "Unsupported measurements": one line per measurement, "Page 2: reason".
std::string unsupported_lines(std::span<const annot::measure::UnsupportedMeasurement> unsupported);

}  // namespace folionix::ui::panels

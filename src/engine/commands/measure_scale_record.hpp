#pragma once

#include "annot/measure/scale.hpp"
#include "engine/commands/edit_records.hpp"

// The measurement scale travels in edit operations as the plain record below. The record keeps
// every figure of the scale, so the value stored with a measurement is the value the user saw
// while drawing it:
//   real_unit    lengths' unit            page_unit    areas' unit
//   page_ratio   (x, y) units per point   real_ratio   (distance, area) factors
//   number_format  the ratio as people read it, e.g. "1 pt = 0.5 cm"
//   option       decimal places shown
namespace folionix::engine {

MeasureScale scale_record(const annot::measure::Scale& scale);

// The record's scale; not validated here (the measurement code validates before writing).
annot::measure::Scale scale_of_record(const MeasureScale& record);

}  // namespace folionix::engine

#pragma once

#include "ui/canvas/tools/measure_session.hpp"

namespace folionix::ui::measure {

// The measurement tool of one document tab: the points placed for the measurement in progress,
// the drawing scale, the snapping options and the viewport the scale applies to. The canvas
// places points into it and the measurement panel shows and changes it, so both work on this
// one record. A new tab's tool measures at actual size: 72 page points are one inch, two
// decimals, snapping to the drawing's endpoints, midpoints, intersections and paths within 6
// points; reset() drops the work in progress and keeps the unit, scale, viewport, snapping and
// decimals.
using MeasureTool = canvas::MeasureSession;

}  // namespace folionix::ui::measure

#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"

// The measurement panel's drawing-scale fields and what they make: filled from the page's own
// scale and turned into the page scale "Apply scale" stores.
namespace folionix::ui::canvas {

// Kept with the tab's measure tool for the life of the tab; cancelling a measurement leaves
// them alone.
struct MeasureScaleFields {
    std::optional<std::uint64_t> default_scale_page;  // the page they were last filled from
    std::string unit = "in";
    std::string viewport_name = "Drawing scale";
    std::string label;  // given to new measurements
    double page_distance = 72;  // points on the shown page ...
    double real_distance = 1;   // ... stand for this many units
    // x, y, width, height in points of the shown page, from its top-left corner.
    std::array<double, 4> viewport_rect{0, 0, 100, 100};
    bool entire_page = true;
    std::uint8_t decimals = 2;
};

// Once per change of page: 72 shown points across the page's top-left corner measured under the
// scale found there (the page's own, else `units_per_point` in `unit`) fill the fields. A
// failure on the way leaves them as they were.
void fill_scale_fields(MeasureScaleFields& fields, const cos::Document& document,
                       std::uint64_t page, double units_per_point, const std::string& unit);

// The page scale the fields describe over the entire shown page (`shown_width` by
// `shown_height` points) or over their viewport rectangle, in user space, smallest corner first;
// the measurement code's error text when a point can't be mapped or the scale is refused.
std::expected<engine::EditOp::SetMeasurementScale, std::string> scale_edit(
    const MeasureScaleFields& fields, const cos::Document& document, std::uint64_t page,
    double shown_width, double shown_height);

}  // namespace folionix::ui::canvas

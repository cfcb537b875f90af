#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folionix::ui::measure {

struct PagePoint {
    double x = 0;
    double y = 0;
    bool operator==(const PagePoint&) const = default;
};

// The measurement being finished and the calibration in progress; their contents belong to the
// measurement panel.
struct PendingMeasurement {
    std::uint8_t kind = 0;  // 0 distance, 1 perimeter, 2 area
    std::vector<PagePoint> points;
};
struct Calibration {
    std::vector<PagePoint> points;
    std::string length_text;
};

// The measurement tool of one document tab. A new tab measures at actual size: 72 page points
// are one inch, two decimals, snapping to the drawing within 6 points.
struct MeasureTool {
    std::optional<std::uint64_t> page;
    std::vector<PagePoint> points;
    std::string unit = "in";
    std::string viewport_name = "Drawing scale";
    std::optional<PendingMeasurement> pending;
    std::optional<Calibration> calibration;
    std::optional<std::string> message;
    double sensitivity = 6.0;
    std::array<double, 4> viewport_rect = {0, 0, 100, 100};  // x, y, width, height
    bool snap_endpoints = true;
    bool snap_midpoints = true;
    bool snap_intersections = true;
    bool snap_paths = true;
    bool snap_to_drawing = true;
    bool entire_page = true;
    std::uint8_t decimals = 2;

    // Drops the work in progress; the unit, scale, viewport, snapping and decimals stay.
    void reset() {
        page.reset();
        points.clear();
        pending.reset();
        calibration.reset();
    }
};

}  // namespace folionix::ui::measure

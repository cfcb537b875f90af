#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/measure/measurement.hpp"
#include "annot/measure/measurement_list.hpp"
#include "annot/measure/scale.hpp"
#include "annot/measure/snap_geometry.hpp"
#include "annot/measure/snapping.hpp"
#include "engine/commands/edit_op.hpp"
#include "geom/point.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/measure_scale_fields.hpp"

// The measurement tool on the canvas: vertices placed by clicks, snapped to the page's drawing,
// turned to 45 degrees with Shift, finished into one add-measurement edit or a calibration.
namespace folionix::ui::measure {

// What the measure tool does with the points placed: measure a distance, a perimeter or an area,
// or take a length for the drawing scale.
enum class MeasureKind : std::uint8_t {
    Distance = 0,
    Perimeter = 1,
    Area = 2,
    Calibrate = 3
};

}  // namespace folionix::ui::measure

namespace folionix::ui::canvas {

inline constexpr std::size_t max_measure_vertices = 2048;
inline constexpr float close_area_distance = 6;  // canvas points around the first vertex

struct SnapSettings {
    double sensitivity = 6;  // canvas points
    annot::measure::SnapKinds kinds;
    bool to_drawing = true;
};

// The page's drawing as read for one revision, or why it could not be read.
struct SnapGeometryCache {
    std::uint64_t page = 0;
    std::uint64_t revision = 0;
    std::expected<annot::measure::SnapGeometry, std::string> geometry;
};

// The scale found at the first vertex: the figures for the live value and the record the edit
// stores.
struct FoundScale {
    annot::measure::Scale figures;
    engine::MeasureScale record;
};

}  // namespace folionix::ui::canvas

namespace folionix::ui::measure {

// What the tool shows of the measurement being drawn: the computed value with its texts, the
// step across and the angle.
using Readout = annot::measure::MeasureResult;

// The measurement tool of one document tab: the points placed for the measurement in progress,
// the drawing scale, the snapping options and the viewport the scale applies to. The canvas
// places points into it and the measurement panel shows and changes it, so both work on this
// one record. A new tab's tool measures at actual size: 72 page points are one inch, two
// decimals, snapping to the drawing's endpoints, midpoints, intersections and paths within 6
// points; reset() drops the work in progress and keeps the unit, scale, viewport, snapping and
// decimals. The drawing-scale fields (unit, viewport name, label, the two distances, the viewport, entire
// page, decimals and the page they were filled from) are the tool's own fields; they are filled
// and turned into a page scale as one group, so they come from that group's record.
struct MeasureTool : canvas::MeasureScaleFields {
    std::optional<std::uint64_t> active_page;
    std::vector<geom::Point> points;  // page user space
    std::optional<Readout> readout;
    std::optional<canvas::FoundScale> page_scale;
    std::optional<std::string> message;
    MeasureKind kind_seen = MeasureKind::Distance;
    canvas::SnapSettings snap;
    std::optional<canvas::SnapGeometryCache> geometry;
    // The document's measurements as last listed for this tab and the revision they were listed
    // at: not yet read, the reason they could not be, or the list.
    std::uint64_t saved_revision = 0;
    std::optional<std::expected<annot::measure::MeasurementList, std::string>> saved;
    // This frame's pointer point after snapping, and what it snapped to, for the drawing.
    std::optional<geom::Point> hover_point;
    std::optional<annot::measure::SnapKind> hover_snap;

    // Cancels the measurement in progress; the notice, the scale fields and the settings stay.
    void reset();
};

}  // namespace folionix::ui::measure

namespace folionix::ui::canvas {

// What the measurement tool asks of the open document.
struct MeasureDocument {
    std::uint64_t revision = 0;
    std::uint64_t page_count = 0;
    bool may_annotate = true;  // no security handler, owner password or bit 6 granted
    std::string author;
    std::function<std::expected<annot::measure::SnapGeometry, std::string>(std::uint64_t page)>
        snap_geometry;
    // A point of the page as displayed (points from its top-left corner) in user space.
    std::function<std::expected<geom::Point, std::string>(std::uint64_t page, ScreenPoint display)>
        display_to_user;
    // Its inverse: a point of user space on the page as displayed.
    std::function<std::expected<ScreenPoint, std::string>(std::uint64_t page, geom::Point user)>
        user_to_display;
    std::function<std::expected<FoundScale, std::string>(std::uint64_t page, geom::Point at,
                                                         double factor, std::string_view unit)>
        scale_at;
};

struct MeasureKeys {
    bool escape = false;
    bool enter = false;
    bool backspace = false;
    bool widget_has_focus = false;
};

// The units setting: 0 inches, 1 millimetres, 2 centimetres, 3 points.
struct DefaultScale {
    double factor = 1;
    std::string_view unit;
};
DefaultScale default_measure_scale(std::uint8_t units);

// The pointer on the page in user space, pulled onto the drawing when snapping is on. Reads
// the page's drawing once per page and revision and leaves notices in the session.
struct SnappedPoint {
    geom::Point point;
    std::optional<annot::measure::SnapKind> kind;
};
SnappedPoint snap_measure_point(measure::MeasureTool& session, const DrawnPage& drawn,
                                const MeasureDocument& document, ScreenPoint pointer);

// What the canvas draws of the measurement in progress on this page: the points on the screen
// (the vertices, then the pointer's point when it is over the page and not on the last vertex),
// whether an area's outline closes back to its first point, and the live value with the
// top-left corner of its text.
struct MeasureLabel {
    ScreenPoint at;
    std::string text;
};
struct MeasureDrawing {
    std::vector<ScreenPoint> points;
    bool closed = false;
    std::optional<MeasureLabel> label;
};
std::optional<MeasureDrawing> measure_drawing(const measure::MeasureTool& session,
                                              const DrawnPage& drawn, const CanvasInput& in);

// The ring that tells the pointer's point sits on the drawing, with the name of what it hit.
// Shown only while a measurement on this page has a vertex and the pointer is over the page.
struct SnapMarker {
    ScreenPoint centre;
    std::string_view name;  // translated
};
std::optional<SnapMarker> snap_marker(const measure::MeasureTool& session,
                                      const DrawnPage& drawn, const CanvasInput& in);

// One frame of the tool on one drawn page.
void measure_on_page(measure::MeasureTool& session, const DrawnPage& drawn,
                     const MeasureDocument& document, measure::MeasureKind kind, std::uint8_t units,
                     const CanvasInput& in, const MeasureKeys& keys,
                     std::optional<engine::EditOp>& pending);

}  // namespace folionix::ui::canvas

namespace folionix::ui::measure {

// Finishes: a calibration's two vertices give the scale fields' page distance (in points of the
// shown page), other kinds queue the measurement edit with the fields' label; then resets. Too
// few vertices leave a notice and keep them.
void finish_measurement(MeasureTool& session, MeasureKind kind, std::uint64_t page,
                        const canvas::MeasureDocument& document,
                        std::optional<engine::EditOp>& pending);

}  // namespace folionix::ui::measure

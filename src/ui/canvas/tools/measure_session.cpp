/*
 * Runs the measuring tool frame by frame on one shared MeasureTool record. measure_on_page snaps
 * the pointer, places vertices on clicks, takes the scale at the first vertex and refreshes the
 * live value; finish_measurement turns the vertices into a queued edit or a calibration distance
 * and resets the record. measure_drawing and snap_marker only read the record and rely on the
 * hover point left by the latest measure_on_page call, so a page's drawing has to be asked for
 * before another page's call replaces it. Vertices stay in user space and are converted to the
 * screen for drawing and for the closing test.
 */
#include "ui/canvas/tools/measure_session.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/page_point.hpp"

namespace folionix::ui::canvas {

namespace {

// Any angle other than 90, 180 or 270 counts as upright, so the sum of two turns taken modulo 360
// is again a quarter turn.
std::uint16_t quarter_turn(std::uint16_t degrees) {
    return (degrees == 90 || degrees == 180 || degrees == 270) ? degrees : 0;
}

// Where a measured page point shows: the page box's lower left corner is the mapping's origin,
// and the page's own turn adds to the view's.
ScreenPoint overlay_point(const DrawnPage& drawn, geom::Point p) {
    const PageGeometry& g = drawn.document.pages[drawn.page];
    // A page turned by 270 in a view turned by 180 gives 450, which wraps to 90.
    const auto turn = static_cast<std::uint16_t>(
        (quarter_turn(g.rotation) + quarter_turn(drawn.placement.view_rotation)) % 360);
    const ShownPage shown{drawn.placement.screen, g.x1 - g.x0, g.y1 - g.y0, turn};
    return page_point_to_screen(shown, static_cast<float>(p.x - g.x0),
                                static_cast<float>(p.y - g.y0));
}

}  // namespace

DefaultScale default_measure_scale(std::uint8_t units) {
    switch (units) {
        case 1:
            return {25.4 / 72, "mm"};
        case 2:
            return {2.54 / 72, "cm"};
        case 3:
            return {1.0, "pt"};
        default:
            return {1.0 / 72, "in"};
    }
}

namespace {

double point_distance(geom::Point a, geom::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Canvas points per page point: the zoom the page is drawn at.
double canvas_per_point(const PagePlacement& placement) {
    // In a view turned sideways the page's shown width runs along the screen rectangle's height,
    // so that side is compared with it. The lower bounds keep both this division and the caller's
    // division by the zoom away from zero.
    const bool sideways = placement.view_rotation == 90 || placement.view_rotation == 270;
    const double across = sideways ? placement.screen.height() : placement.screen.width();
    return std::max(across / std::max(placement.shown_width, 1.0f), 1e-6);
}

std::size_t vertices_needed(measure::MeasureKind kind) {
    return kind == measure::MeasureKind::Area ? 3 : 2;
}

// Distance and calibration are left out because they finish by themselves at the second vertex;
// these two kinds have no fixed number of vertices and need the user to end them.
bool finishes_on_enter(measure::MeasureKind kind) {
    return kind == measure::MeasureKind::Perimeter || kind == measure::MeasureKind::Area;
}

annot::measure::MeasureKind figures_kind(measure::MeasureKind kind) {
    switch (kind) {
        case measure::MeasureKind::Perimeter:
            return annot::measure::MeasureKind::Perimeter;
        case measure::MeasureKind::Area:
            return annot::measure::MeasureKind::Area;
        default:
            return annot::measure::MeasureKind::Distance;  // a calibration measures a distance
    }
}

}  // namespace

// Starts from the plain pointer position and replaces it only if a snap succeeds, so every early
// return still gives a usable point without a snap kind.
SnappedPoint snap_measure_point(measure::MeasureTool& session, const DrawnPage& drawn,
                                const MeasureDocument& document, ScreenPoint pointer) {
    SnappedPoint out{drawn.screen_to_page_point(pointer), std::nullopt};
    if (!session.snap.to_drawing)
        return out;
    const std::uint64_t page = drawn.page;
    // The cache holds one page at one revision, and a failed read is cached as well: the error is
    // shown again each time but the drawing is not read again until the page or revision changes.
    if (!session.geometry || session.geometry->page != page ||
        session.geometry->revision != document.revision) {
        session.geometry = SnapGeometryCache{
            page, document.revision,
            document.snap_geometry ? document.snap_geometry(page)
                                   : std::unexpected(std::string("the document can't be read"))};
    }
    const auto& geometry = session.geometry->geometry;
    if (!geometry) {
        session.message = geometry.error();
        return out;
    }
    if (geometry->truncated) {
        session.message = std::string(
            i18n::tr("This drawing exceeds the snapping limit; only the first paths are used."));
    } else if (geometry->unreadable_streams != 0) {
        session.message =
            std::string(i18n::tr("Some page content couldn't be read; snapping uses the rest."));
    }
    // The sensitivity is in canvas points, so dividing by the zoom gives page points: 6 at double
    // zoom reaches 3.
    const double reach = session.snap.sensitivity / canvas_per_point(drawn.placement);
    double tolerance = reach;
    // Snapping compares distances in user space, which may be scaled differently from the shown
    // page. Moving the pointer sideways by the reach and measuring how far its user space point
    // moved converts the tolerance; if that mapping fails, the unconverted reach is used.
    if (document.display_to_user) {
        ScreenPoint display = drawn.placement.screen_to_shown_page(pointer);
        display.x += static_cast<float>(reach);
        if (const auto moved = document.display_to_user(page, display))
            tolerance = point_distance(*moved, out.point);
    }
    if (session.snap.kinds.intersections && geometry->is_crowded(out.point, tolerance)) {
        session.message = std::string(i18n::tr(
            "This area has too many overlapping paths; intersection snapping is limited."));
    }
    const auto snapped =
        annot::measure::snap_point(*geometry, out.point, tolerance, session.snap.kinds);
    // The outer result tells whether snapping worked and the inner one whether anything was near
    // enough; without both the pointer's own point stays.
    if (snapped && *snapped) {
        out.point = (*snapped)->point;
        out.kind = (*snapped)->kind;
    }
    return out;
}

std::optional<MeasureDrawing> measure_drawing(const measure::MeasureTool& session,
                                              const DrawnPage& drawn, const CanvasInput& in) {
    if (!session.active_page || *session.active_page != drawn.page || session.points.empty())
        return std::nullopt;
    MeasureDrawing out;
    for (const geom::Point& v : session.points) out.points.push_back(overlay_point(drawn, v));
    const bool hovering = in.pointer && drawn.placement.screen.contains(*in.pointer);
    const std::optional<geom::Point> p = hovering ? session.hover_point : std::nullopt;
    // A pointer resting on the last vertex adds no point, which would draw a segment of no length.
    if (p && point_distance(session.points.back(), *p) > annot::measure::kSamePointDistance)
        out.points.push_back(overlay_point(drawn, *p));
    out.closed = session.kind_seen == measure::MeasureKind::Area;
    if (p && session.readout) {
        const ScreenPoint at = overlay_point(drawn, *p);
        out.label = MeasureLabel{{at.x + 12, at.y + 12}, session.readout->text};
    }
    return out;
}

std::optional<SnapMarker> snap_marker(const measure::MeasureTool& session,
                                      const DrawnPage& drawn, const CanvasInput& in) {
    const bool measuring = session.active_page && *session.active_page == drawn.page &&
                           !session.points.empty();
    if (!measuring || !session.hover_point || !session.hover_snap || !in.pointer ||
        !drawn.placement.screen.contains(*in.pointer)) {
        return std::nullopt;
    }
    std::string_view name;
    switch (*session.hover_snap) {
        case annot::measure::SnapKind::Endpoint: name = i18n::tr("Endpoint"); break;
        case annot::measure::SnapKind::Midpoint: name = i18n::tr("Midpoint"); break;
        case annot::measure::SnapKind::Intersection: name = i18n::tr("Intersection"); break;
        case annot::measure::SnapKind::Path: name = i18n::tr("Path"); break;
    }
    // The name points into the translated text and is not copied here.
    return SnapMarker{overlay_point(drawn, *session.hover_point), name};
}

// The steps depend on their order: cancelling comes before the click, so a click in the same frame
// starts afresh, and the click comes before the finishing keys and the live value, which then see
// the new vertex.
void measure_on_page(measure::MeasureTool& session, const DrawnPage& drawn,
                     const MeasureDocument& document, measure::MeasureKind kind, std::uint8_t units,
                     const CanvasInput& in, const MeasureKeys& keys,
                     std::optional<engine::EditOp>& pending) {
    const std::uint64_t page = drawn.page;
    if (!document.may_annotate || page >= document.page_count)
        return;
    // Vertices placed for one kind are not carried over to another, so switching the kind drops
    // them along with their scale.
    if (kind != session.kind_seen) {
        session.reset();
        session.kind_seen = kind;
    }
    if (keys.escape && !keys.widget_has_focus)
        session.reset();

    const bool hovering = in.pointer && drawn.placement.screen.contains(*in.pointer);
    std::optional<geom::Point> p;
    std::optional<annot::measure::SnapKind> snap_kind;
    if (hovering) {
        const SnappedPoint snapped = snap_measure_point(session, drawn, document, *in.pointer);
        p = snapped.point;
        snap_kind = snapped.kind;
        // The angle is held relative to the last vertex and applied after snapping, so with Shift
        // the direction wins over the snapped position.
        if (in.modifiers.shift && !session.points.empty())
            p = annot::measure::constrain_angle(session.points.back(), *p);
    }
    session.hover_point = p;
    session.hover_snap = snap_kind;

    if (hovering && in.any_click()) {
        // A measurement lives on one page; clicking on another abandons it and starts there.
        if (session.active_page != page) {
            session.reset();
            session.active_page = page;
        }
        bool placed = true;
        // The scale is looked up at the first vertex only and kept for the whole measurement, even
        // if later vertices lie where another scale applies. If the lookup fails, no vertex is
        // placed and the reason is shown.
        if (session.points.empty()) {
            const DefaultScale fallback = default_measure_scale(units);
            const auto found = document.scale_at
                                   ? document.scale_at(page, *p, fallback.factor, fallback.unit)
                                   : std::unexpected(std::string("no scale"));
            if (!found) {
                session.message = found.error();
                placed = false;
            } else {
                session.page_scale = *found;
                session.message.reset();
            }
        }
        if (placed) {
            // Closeness to the first vertex is tested on the screen, so the target stays the same
            // size at any zoom. Three vertices must already exist, and the closing click adds none
            // of its own.
            const bool closes_area =
                kind == measure::MeasureKind::Area && session.points.size() >= 3 && [&] {
                    const ScreenPoint first = overlay_point(drawn, session.points.front());
                    return std::hypot(first.x - in.pointer->x, first.y - in.pointer->y) <=
                           close_area_distance;
                }();
            if (closes_area) {
                measure::finish_measurement(session, kind, page, document, pending);
            } else {
                // A second click on the same spot, as in a double click, must not add a duplicate
                // vertex. Clicks beyond the vertex limit are ignored without ending the
                // measurement.
                const bool repeated =
                    !session.points.empty() && point_distance(session.points.back(), *p) <=
                                                     annot::measure::kSamePointDistance;
                if (!repeated && session.points.size() < max_measure_vertices)
                    session.points.push_back(*p);
                const bool two_point = kind == measure::MeasureKind::Distance ||
                                       kind == measure::MeasureKind::Calibrate;
                if (two_point && session.points.size() == 2)
                    measure::finish_measurement(session, kind, page, document, pending);
            }
        }
    }

    // Worked out again after the click, because a finish there has reset the record and must not
    // be followed by a second finish below.
    const bool in_progress = session.active_page == page && !session.points.empty();
    if (in_progress) {
        if (in.double_clicked && finishes_on_enter(kind)) {
            // Too few vertices leave a notice and the measurement goes on.
            measure::finish_measurement(session, kind, page, document, pending);
        } else if (!keys.widget_has_focus) {
            if (keys.enter && finishes_on_enter(kind))
                measure::finish_measurement(session, kind, page, document, pending);
            else if (keys.backspace)
                session.points.pop_back();
        }
    }

    // The live value follows the pointer while the measurement is in progress here.
    if (in_progress && session.page_scale) {
        // A copy, so the pointer's point counts towards the live value without becoming a vertex.
        // The scale test above also skips this step when a key or double click has just finished
        // the measurement, as the reset dropped the scale. After Backspace removes the last vertex
        // the list can be empty here, hence the check before back().
        std::vector<geom::Point> points = session.points;
        if (p && (points.empty() ||
                  point_distance(points.back(), *p) > annot::measure::kSamePointDistance))
            points.push_back(*p);
        // Cleared first so that a failed computation leaves no earlier figure beside the new
        // vertices.
        session.readout.reset();
        // A lone vertex measures nothing yet: its value is zero, shown while the pointer rests
        // on it.
        const auto result =
            annot::measure::compute(figures_kind(kind), points, session.page_scale->figures);
        if (result) {
            session.readout = *result;
        } else {
            session.message = result.error().to_string();
        }
    }
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::measure {

// The kind last seen, the cached drawing and the hover point also stay. Dropping the scale makes
// the next first vertex look it up again.
void MeasureTool::reset() {
    active_page.reset();
    points.clear();
    readout.reset();
    page_scale.reset();
}

void finish_measurement(MeasureTool& session, MeasureKind kind, std::uint64_t page,
                        const canvas::MeasureDocument& document,
                        std::optional<engine::EditOp>& pending) {
    if (kind == MeasureKind::Calibrate) {
        // The length is taken between the points as displayed, matching the unit of page_distance:
        // shown points (0, 0) and (30, 40) give 50. If either can't be mapped, the previous
        // distance stays, but the vertices are dropped all the same.
        if (session.points.size() == 2 && document.user_to_display) {
            const auto a = document.user_to_display(page, session.points[0]);
            const auto b = document.user_to_display(page, session.points[1]);
            if (a && b) session.page_distance = std::hypot(b->x - a->x, b->y - a->y);
        }
        session.reset();
        return;
    }
    const std::size_t needed = canvas::vertices_needed(kind);
    if (session.points.size() < needed) {
        session.message = i18n::tr_plural(i18n::current_language(), needed,
                                         "This measurement needs at least {n} point.",
                                         "This measurement needs at least {n} points.");
        return;
    }
    // Without a scale to measure with there is nothing to add; the points stay for the user.
    if (!session.page_scale) return;
    // From here the edit can be built whole; it replaces whatever edit was pending.
    engine::EditOp::AddMeasurement op;
    op.style.colour = engine::Colour{0, 0.47, 0.84};
    op.style.opacity = 1;
    op.style.width = 1;
    for (const geom::Point& v : session.points)
        op.vertices.push_back({v.x, v.y});
    op.scale = session.page_scale->record;
    op.label = session.label;
    op.author = document.author;
    op.page = page;
    // Calibration returned earlier, so only 0, 1 or 2 is stored: distance, perimeter or area.
    op.measure_kind = static_cast<std::uint8_t>(kind);
    pending = std::move(op);
    session.reset();
}

}  // namespace folionix::ui::measure

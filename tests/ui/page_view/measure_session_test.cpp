/*
 * Drives the measuring tool frame by frame on a made-up page and checks what the session keeps and
 * what it hands to the document. Clicks are given in page coordinates, turned into screen points
 * and passed to measure_on_page, which works on the session and may fill a pending edit. The tests
 * of the marker, the progress drawing and finishing set the session's fields by hand instead and
 * call one function directly. Frames of one fixture share its session and pending edit, so the
 * order of clicks and keys within a test is part of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/tools/measure_session.hpp"

namespace folionix::ui::canvas {
namespace {

// A 600 x 800 page drawn `zoom` times its size from the screen's origin; user space has y up.
struct MeasurePage {
    // Members are initialised in declaration order: document is built from the address of
    // geometry, and drawn from placement and document. Moving one of them up would hand an
    // uninitialised member to the next.
    PageGeometry geometry = [] {
        PageGeometry g;
        g.x1 = 600;
        g.y1 = 800;
        g.width = 600;
        g.height = 800;
        return g;
    }();
    DocumentPages document{{&geometry, 1}};
    PagePlacement placement;
    DrawnPage drawn{0, placement, document};

    // Zoom scales only the screen rectangle, while the page stays 600 by 800. At zoom 2 the
    // rectangle is 1200 by 1600, so page point (100, 100) lands at screen (200, 1400).
    explicit MeasurePage(float zoom = 1)
        : placement{{{0, 0}, {600 * zoom, 800 * zoom}}, 600, 800, 0} {}
    // Lets tests name clicks in user space. At zoom 1, (100, 100) becomes screen (100, 700)
    // because y is flipped.
    ScreenPoint screen(double x, double y) const { return drawn.page_to_screen({x, y}); }
};

// The document callbacks set in the constructor capture this, so a fixture has to stay where it
// was built; a copy's callbacks would still count reads and look for scale_error in the first
// object.
struct MeasureFixture {
    MeasurePage page;
    measure::MeasureTool session;
    MeasureDocument document;
    std::optional<engine::EditOp> pending;
    int geometry_reads = 0;
    std::optional<std::string> scale_error;
    measure::MeasureKind kind = measure::MeasureKind::Distance;

    explicit MeasureFixture(float zoom = 1) : page(zoom) {
        // A kind that differs from kind_seen cancels the measurement in progress, so both start
        // equal. Tests that measure another kind set the two together before the first click.
        session.kind_seen = kind;
        // The made-up drawing has ends at (100, 100) and (106, 100), close to where many tests
        // click. With snapping to it on, a vertex could move off the clicked point, so only the
        // snapping tests turn it on.
        session.snap.to_drawing = false;
        document.page_count = 1;
        document.author = "Ann";
        // One horizontal line, 6 units long, with its ends and its midpoint at x = 103. The
        // counter shows how often the session asks for the drawing again.
        document.snap_geometry = [this](std::uint64_t) {
            ++geometry_reads;
            annot::measure::SnapGeometry g;
            g.segments.push_back({{100, 100}, {106, 100}});
            g.endpoints = {{100, 100}, {106, 100}};
            g.midpoints = {{103, 100}};
            return std::expected<annot::measure::SnapGeometry, std::string>(g);
        };
        // Display space has y down from the top of the 800 high page, so display (50, 50) is user
        // (50, 750). user_to_display below is the exact inverse and has to change with it.
        document.display_to_user = [](std::uint64_t, ScreenPoint d) {
            return std::expected<geom::Point, std::string>(geom::Point{d.x, 800.0 - d.y});
        };
        document.user_to_display = [](std::uint64_t, geom::Point p) {
            return std::expected<ScreenPoint, std::string>(
                ScreenPoint{static_cast<float>(p.x), static_cast<float>(800.0 - p.y)});
        };
        // scale_error is looked up at each call, so a test can set it after construction. The
        // record repeats the unit passed in, which lets a test follow the unit from the session
        // into the queued edit.
        document.scale_at = [this](
                                std::uint64_t, geom::Point, double factor,
                                std::string_view unit) -> std::expected<FoundScale, std::string> {
            if (scale_error)
                return std::unexpected(*scale_error);
            FoundScale found;
            found.figures = *annot::measure::scale_from_points(factor, unit, 2);
            found.record.real_unit = std::string(unit);
            return found;
        };
    }
    // Stands for one UI frame on page 0. The fixture's kind is read on each call, so changing it
    // between two frames acts like choosing another tool, and pending carries over from frame to
    // frame.
    void frame(std::optional<ScreenPoint> at, bool click, MeasureKeys keys = {}, bool shift = false,
               bool double_click = false) {
        CanvasInput in;
        in.pointer = at;
        in.clicked = click;
        in.double_clicked = double_click;
        in.modifiers.shift = shift;
        measure_on_page(session, page.drawn, document, kind, 0, in, keys, pending);
    }
    void click(double x, double y, bool shift = false) {
        frame(page.screen(x, y), true, {}, shift);
    }
    // Null both when nothing is queued and when the queued edit is of another type, so a non-null
    // result proves that a measurement was added.
    const engine::EditOp::AddMeasurement* added() const {
        return pending ? std::get_if<engine::EditOp::AddMeasurement>(&pending->data) : nullptr;
    }
};

TEST(MeasureSnap, ToleranceFollowsTheZoomAndTheDrawingIsReadOncePerRevision) {
    struct Case {
        double x;
        bool snapped;
    };
    // Sensitivity 10 at 2 canvas points per page point: 5 page units of reach.
    for (const Case& c : {Case{95.5, true}, Case{94.5, false}}) {
        // At zoom 2 the line's end at x = 100 is drawn at 200. Page x 95.5 is drawn at 191, 9
        // canvas points away and within the sensitivity of 10; 94.5 is drawn at 189, 11 away and
        // out of reach.
        SCOPED_TRACE(c.x);
        MeasureFixture f(2);
        f.session.snap = {10, {true, false, false, false}, true};
        const SnappedPoint p =
            snap_measure_point(f.session, f.page.drawn, f.document, f.page.screen(c.x, 100));
        EXPECT_EQ(p.kind.has_value(), c.snapped);
        if (c.snapped) {
            EXPECT_EQ(p.point, (geom::Point{100, 100}));
        }
    }
    MeasureFixture f;
    f.session.snap.to_drawing = true;
    // Screen (50, 50) is page (50, 750), far from the line. The drawing is read even when nothing
    // is near enough to snap to, and the later calls reuse that first read.
    for (int i = 0; i < 3; ++i)
        snap_measure_point(f.session, f.page.drawn, f.document, {50, 50});
    EXPECT_EQ(f.geometry_reads, 1);
    // A new revision is what makes the kept geometry stale; without this check the tool could go
    // on snapping to lines that an edit has moved.
    f.document.revision = 2;
    snap_measure_point(f.session, f.page.drawn, f.document, {50, 50});
    EXPECT_EQ(f.geometry_reads, 2);
}

TEST(MeasureSnap, UnreadableDrawingsLeaveANoticeAndThePointerPoint) {
    MeasureFixture f;
    f.session.snap.to_drawing = true;
    f.document.snap_geometry = [](std::uint64_t) {
        return std::expected<annot::measure::SnapGeometry, std::string>(
            std::unexpected("broken page"));
    };
    const SnappedPoint p =
        snap_measure_point(f.session, f.page.drawn, f.document, f.page.screen(100.5, 100));
    EXPECT_EQ(p.kind, std::nullopt);
    // The point has gone from page to float screen coordinates and back, hence a tolerance and not
    // equality.
    EXPECT_NEAR(p.point.x, 100.5, 1e-4);
    EXPECT_EQ(f.session.message, "broken page");

    MeasureFixture big;
    big.session.snap.to_drawing = true;
    big.document.snap_geometry = [](std::uint64_t) {
        // This read succeeds but is incomplete in two ways at once. The session has room for one
        // message, and the one about the snapping limit wins over the unreadable streams.
        annot::measure::SnapGeometry g;
        g.truncated = true;
        g.unreadable_streams = 2;
        return std::expected<annot::measure::SnapGeometry, std::string>(g);
    };
    snap_measure_point(big.session, big.page.drawn, big.document, {50, 50});
    EXPECT_EQ(big.session.message,
              "This drawing exceeds the snapping limit; only the first paths are used.");
}

// The ring and its name show only while a measurement on this page has a vertex, the pointer is
// over the page and the point snapped.
TEST(MeasureSnap, TheMarkerNamesWhatWasHitOnlyWhileMeasuringHere) {
    // No frame is run here: the session is filled by hand, so that each condition for the marker
    // can be broken alone. Every one is restored before the next is broken; otherwise a later
    // check could pass for an earlier reason.
    MeasurePage page;
    measure::MeasureTool session;
    session.hover_point = geom::Point{103, 100};
    session.hover_snap = annot::measure::SnapKind::Midpoint;
    CanvasInput in;
    in.pointer = page.screen(104, 101);
    EXPECT_FALSE(snap_marker(session, page.drawn, in)) << "no vertex placed yet";
    session.active_page = 0;
    session.points = {{10, 10}};
    const std::optional<SnapMarker> marker = snap_marker(session, page.drawn, in);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->name, "Midpoint");
    // The ring sits on the snapped point (103, 100), not under the pointer, which is at (104,
    // 101).
    EXPECT_FLOAT_EQ(marker->centre.x, page.screen(103, 100).x);
    EXPECT_FLOAT_EQ(marker->centre.y, page.screen(103, 100).y);
    session.active_page = 1;
    EXPECT_FALSE(snap_marker(session, page.drawn, in)) << "measuring on another page";
    session.active_page = 0;
    in.pointer = ScreenPoint{700, 10};
    EXPECT_FALSE(snap_marker(session, page.drawn, in)) << "pointer off the page";
    in.pointer = page.screen(104, 101);
    session.hover_snap.reset();
    EXPECT_FALSE(snap_marker(session, page.drawn, in)) << "nothing hit";
}

// An area in progress: the pointer's point joins the outline, which closes back to the first
// vertex, and the live value sits 12 right of and 12 below the pointer's point.
TEST(MeasureTool, TheDrawingFollowsThePointerOnlyWhileItIsOverThePage) {
    MeasurePage page;
    measure::MeasureTool session;
    session.kind_seen = measure::MeasureKind::Area;
    session.active_page = 0;
    session.points = {{100, 700}, {200, 700}, {200, 600}};
    session.hover_point = geom::Point{100, 600};
    // The label repeats the text of the readout. The drawing does no measuring of its own, so a
    // text set by hand is enough.
    session.readout = annot::measure::MeasureResult{};
    session.readout->text = "1.39 sq in";
    CanvasInput in;
    in.pointer = page.screen(100, 600);
    const auto shown = measure_drawing(session, page.drawn, in);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->closed);
    // Three placed vertices and the pointer's point make four. The return to the first vertex is
    // told by closed and not by a repeated point.
    ASSERT_EQ(shown->points.size(), 4u);
    ASSERT_TRUE(shown->label);
    EXPECT_EQ(shown->label->text, "1.39 sq in");
    EXPECT_FLOAT_EQ(shown->label->at.x, page.screen(100, 600).x + 12);
    EXPECT_FLOAT_EQ(shown->label->at.y, page.screen(100, 600).y + 12);

    struct Case {
        const char* what;
        std::optional<ScreenPoint> pointer;
        geom::Point hover;
        std::size_t points;
    };
    // Both cases leave three points for different reasons: off the page the hover point is
    // ignored, and on the last vertex it would only repeat (200, 600).
    for (const Case& c : {Case{"pointer off the page", ScreenPoint{700, 10}, {100, 600}, 3},
                          Case{"pointer on the last vertex", page.screen(200, 600), {200, 600}, 3}}) {
        in.pointer = c.pointer;
        session.hover_point = c.hover;
        const auto off = measure_drawing(session, page.drawn, in);
        ASSERT_TRUE(off) << c.what;
        EXPECT_EQ(off->points.size(), c.points) << c.what;
        // The missing label is required only with the pointer off the page; for a pointer resting
        // on the last vertex just the number of points is checked.
        if (c.pointer && page.drawn.placement.screen.contains(*c.pointer)) continue;
        EXPECT_FALSE(off->label) << c.what;
    }
    // The same points with another kind stay open, so closing depends on the kind and not on how
    // many vertices there are.
    session.kind_seen = measure::MeasureKind::Perimeter;
    EXPECT_FALSE(measure_drawing(session, page.drawn, in)->closed);
}

// A box that does not start at 0,0, turned by the page and by the view: each vertex is drawn
// where a click on the page lands, and the box's lower left corner goes where the two turns
// put it.
TEST(MeasureTool, VerticesAreDrawnWhereTheTurnedPageShowsThem) {
    struct Case {
        std::uint16_t page_turn, view_turn;
        ScreenPoint lower_left;  // screen point of the box's corner (50, 100)
    };
    // The two turns add up clockwise. 0 leaves the corner at the bottom left, 90 takes it to the
    // top left, 90 + 90 to the top right (600, 0) and 270 to the bottom right (800, 600). 270 +
    // 180 is 450, the same as 90, so the corner is at the top left again.
    for (const Case& c : {Case{0, 0, {0, 800}}, Case{90, 0, {0, 0}}, Case{90, 90, {600, 0}},
                          Case{0, 270, {800, 600}}, Case{270, 180, {0, 0}}}) {
        PageGeometry g;
        g.x0 = 50, g.y0 = 100, g.x1 = 650, g.y1 = 900;
        // The geometry's width and height follow the page's own turn only, while the screen
        // rectangle below follows the sum of both turns. For 90 and 90 the page is 800 by 600 but
        // its screen area is 600 by 800.
        const bool page_sideways = c.page_turn % 180 != 0;
        g.width = page_sideways ? 800 : 600;
        g.height = page_sideways ? 600 : 800;
        g.rotation = c.page_turn;
        const DocumentPages document{{&g, 1}};
        const bool screen_sideways = (c.page_turn + c.view_turn) % 180 != 0;
        const PagePlacement placement{
            {{0, 0}, {screen_sideways ? 800.0f : 600.0f, screen_sideways ? 600.0f : 800.0f}},
            g.width, g.height, c.view_turn};
        const DrawnPage drawn{0, placement, document};
        measure::MeasureTool session;
        session.kind_seen = measure::MeasureKind::Distance;
        session.active_page = 0;
        session.points = {{50, 100}, {350, 500}, {610, 130}};
        // Without a pointer no hover point joins in, so exactly the three stored vertices come
        // back.
        const auto shown = measure_drawing(session, drawn, CanvasInput{});
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->points.size(), 3u);
        const std::string turns =
            std::to_string(c.page_turn) + " and " + std::to_string(c.view_turn);
        EXPECT_NEAR(shown->points[0].x, c.lower_left.x, 1e-3) << turns;
        EXPECT_NEAR(shown->points[0].y, c.lower_left.y, 1e-3) << turns;
        // Going there and back would also succeed if both directions shared the same mistake; the
        // fixed corner checked above rules that out.
        for (std::size_t i = 0; i < 3; ++i) {
            const geom::Point back = drawn.screen_to_page_point(shown->points[i]);
            EXPECT_NEAR(back.x, session.points[i].x, 1e-2) << turns << ", vertex " << i;
            EXPECT_NEAR(back.y, session.points[i].y, 1e-2) << turns << ", vertex " << i;
        }
    }
}

TEST(MeasureTool, TwoDistinctClicksQueueADistance) {
    MeasureFixture f;
    f.click(100, 100);
    f.click(100, 100);  // the same spot again adds nothing
    EXPECT_EQ(f.session.points.size(), 1u);
    EXPECT_EQ(f.pending, std::nullopt);
    // A distance needs no Enter: the second distinct vertex completes it. These points are 72
    // apart, one inch at the default scale.
    f.click(172, 100);
    ASSERT_NE(f.added(), nullptr);
    EXPECT_EQ(f.added()->vertices, (std::vector<engine::Point>{{100, 100}, {172, 100}}));
    EXPECT_EQ(f.added()->measure_kind, 0);
    EXPECT_EQ(f.added()->author, "Ann");
    EXPECT_EQ(f.added()->scale.real_unit, "in");
    // Queuing the edit empties the session, so the next click starts a new measurement.
    EXPECT_TRUE(f.session.points.empty());
}

TEST(MeasureTool, LiveValueFollowsThePointer) {
    MeasureFixture f;
    f.kind = f.session.kind_seen = measure::MeasureKind::Perimeter;
    f.click(100, 100);
    // 144 points from the vertex at 72 to the inch give 2. The pointer's point counts in the live
    // value without becoming a vertex.
    f.frame(f.page.screen(244, 100), false);  // two inches along
    ASSERT_TRUE(f.session.readout);
    EXPECT_NEAR(f.session.readout->value, 2, 1e-9);
    EXPECT_EQ(f.session.message, std::nullopt);
    // Off the page the lone vertex measures nothing: zero, and no error for the panel.
    f.frame(std::nullopt, false);
    ASSERT_TRUE(f.session.readout);
    EXPECT_EQ(f.session.readout->value, 0);
    EXPECT_EQ(f.session.message, std::nullopt);
}

TEST(MeasureTool, AreasCloseOnTheFirstVertexOnlyWithThreeVertices) {
    MeasureFixture f;
    f.kind = f.session.kind_seen = measure::MeasureKind::Area;
    f.click(100, 100);
    f.click(200, 100);
    // (104, 103) is exactly 5 from the first vertex and so within reach of closing; only the
    // missing third vertex keeps the outline open.
    f.click(104, 103);  // near the first vertex, but only two so far: a vertex
    EXPECT_EQ(f.session.points.size(), 3u);
    // About 2.8 from the first vertex, now with three placed. The closing click itself is not
    // stored, so the edit holds three vertices.
    f.click(102, 102);  // within 6 canvas points of the first: closes without a vertex
    ASSERT_NE(f.added(), nullptr);
    EXPECT_EQ(f.added()->vertices.size(), 3u);
}

TEST(MeasureTool, EnterFinishesOnlyWithEnoughVertices) {
    struct Case {
        measure::MeasureKind kind;
        bool finished;
    };
    for (const Case& c :
         {Case{measure::MeasureKind::Perimeter, true}, Case{measure::MeasureKind::Area, false}}) {
        MeasureFixture f;
        f.kind = f.session.kind_seen = c.kind;
        f.click(100, 100);
        f.click(200, 100);
        // The pointer rests on the page at a third spot, yet Enter counts placed vertices only:
        // two are enough for a perimeter but not for an area.
        f.frame(f.page.screen(300, 300), false, {.enter = true});
        EXPECT_EQ(f.added() != nullptr, c.finished);
        if (!c.finished) {
            EXPECT_EQ(f.session.message, "This measurement needs at least 3 points.");
            EXPECT_EQ(f.session.points.size(), 2u);
        }
    }
}

// Enough points but no scale to measure with: nothing is added and the points stay.
TEST(MeasureTool, FinishingWithoutAScaleKeepsThePoints) {
    MeasureFixture f;
    // The vertices bypass the clicks, and with them the scale lookup, so the session has no scale
    // although the fixture could supply one. Finishing does not fetch it.
    f.session.points = {{100, 100}, {200, 100}};
    f.session.active_page = 0;
    measure::finish_measurement(f.session, measure::MeasureKind::Distance, 0, f.document,
                                f.pending);
    EXPECT_FALSE(f.pending);
    EXPECT_EQ(f.session.points.size(), 2u);
    EXPECT_FALSE(f.session.message);
}

TEST(MeasureTool, VertexLimitShiftKeysAndCancelling) {
    MeasureFixture limit;
    limit.kind = limit.session.kind_seen = measure::MeasureKind::Perimeter;
    // A real click starts the measurement first; the resize then fills the list to its limit, so
    // that the next click is refused for being one too many.
    limit.click(1, 1);
    limit.session.points.resize(max_measure_vertices, {5, 5});
    limit.click(300, 300);
    EXPECT_EQ(limit.session.points.size(), max_measure_vertices);

    MeasureFixture shift;
    shift.kind = shift.session.kind_seen = measure::MeasureKind::Perimeter;
    shift.click(100, 100);
    // Shift turns the segment to the nearest 45 degrees and keeps its length: 10 units at 40
    // degrees become 10 at 45, about 7.07 along each axis.
    const double a = 40 * std::numbers::pi / 180;
    shift.click(100 + 10 * std::cos(a), 100 + 10 * std::sin(a), true);
    ASSERT_EQ(shift.session.points.size(), 2u);
    EXPECT_NEAR(shift.session.points[1].x, 100 + 10 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(shift.session.points[1].y, 100 + 10 * std::sqrt(0.5), 1e-3);

    shift.frame(std::nullopt, false, {.backspace = true});
    EXPECT_EQ(shift.session.points.size(), 1u);
    shift.kind = measure::MeasureKind::Area;  // another kind cancels
    shift.frame(std::nullopt, false);
    EXPECT_TRUE(shift.session.points.empty());
    shift.click(100, 100);
    // Escape belongs to a focused widget first, so the vertex survives; the same key without focus
    // clears the measurement.
    shift.frame(std::nullopt, false, {.escape = true, .widget_has_focus = true});
    EXPECT_EQ(shift.session.points.size(), 1u);
    shift.frame(std::nullopt, false, {.escape = true});
    EXPECT_TRUE(shift.session.points.empty());
}

TEST(MeasureTool, FailedScaleLookupAndCalibration) {
    MeasureFixture f;
    // The scale is looked up when the first vertex is placed. If that fails the vertex is refused,
    // so no measurement starts that could not be finished.
    f.scale_error = "invalid page viewport";
    f.click(100, 100);
    EXPECT_TRUE(f.session.points.empty());
    EXPECT_EQ(f.session.message, "invalid page viewport");

    MeasureFixture cal;
    cal.kind = cal.session.kind_seen = measure::MeasureKind::Calibrate;
    // The points are 3 and 4 apart, which gives a page distance of 5. Calibrating fills the
    // session's distances and queues no edit.
    cal.click(100, 100);
    cal.click(103, 104);
    EXPECT_EQ(cal.pending, std::nullopt);
    EXPECT_DOUBLE_EQ(cal.session.page_distance, 5);
    EXPECT_DOUBLE_EQ(cal.session.real_distance, 1);  // for the user to complete
    EXPECT_TRUE(cal.session.points.empty());

    MeasureFixture locked;
    // Without the right to annotate, even the first click is ignored.
    locked.document.may_annotate = false;
    locked.click(100, 100);
    EXPECT_TRUE(locked.session.points.empty());
}

}  // namespace
}  // namespace folionix::ui::canvas

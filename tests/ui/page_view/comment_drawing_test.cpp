#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "actual_size_page.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"
#include "ui/canvas/tools/insertion_mark.hpp"
#include "ui/canvas/tools/shape_preview.hpp"

namespace folionix::ui::canvas {
namespace {

// A 600 x 800 page at actual size from the screen's origin: screen (x, y) is PDF (x, 800 - y).
struct CommentFixture : folionix::ui::testing::ActualSizePage {
    CommentToolState state;
    CommentKind kind = CommentKind::Square;
    std::vector<engine::EditOp> edits;  // every edit left, in order

    CommentFrame frame(const CanvasInput& in, CommentKeys keys = {}) {
        const CommentPage page{1, drawn, {}, "Ann"};
        CommentFrame out = comment_tool_on_page(kind, state, page, in, keys);
        if (out.edit)
            edits.push_back(*out.edit);
        return out;
    }
    CommentFrame drag(std::vector<ScreenPoint> path) {
        CanvasInput start;
        start.press_origin = path.front();
        start.pointer = path.front();
        start.drag_started = start.dragged = true;
        frame(start);
        for (std::size_t i = 1; i < path.size(); ++i) {
            CanvasInput move;
            move.press_origin = path.front();
            move.pointer = path[i];
            move.dragged = true;
            frame(move);
        }
        CanvasInput stop;
        stop.press_origin = path.front();
        stop.pointer = path.back();
        stop.drag_stopped = true;
        return frame(stop);
    }
    CommentFrame click(ScreenPoint at, bool double_click = false) {
        CanvasInput in;
        in.pointer = at;
        in.clicked = true;
        in.double_clicked = double_click;
        return frame(in);
    }
    const engine::NewComment& last_comment() const {
        return std::get<engine::EditOp::AddComment>(edits.back().data).comment;
    }
};

TEST(CommentDrawing, DraggedShapesNeedTwoUnitsEachWay) {
    struct Case {
        CommentKind kind;
        ScreenPoint to;
        bool made;
    };
    for (const Case& c : {Case{CommentKind::Square, {101.5f, 150}, false},
                          Case{CommentKind::Square, {102, 102}, true},
                          Case{CommentKind::Circle, {150, 101.5f}, false},
                          Case{CommentKind::Line, {101.9f, 100}, false},
                          Case{CommentKind::Arrow, {102, 100}, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CommentFixture f;
        f.kind = c.kind;
        f.drag({{100, 100}, c.to});
        ASSERT_EQ(f.edits.size(), c.made ? 1u : 0u);
        EXPECT_EQ(f.state.drawing, std::nullopt);
    }
    CommentFixture f;
    f.drag({{100, 100}, {700, 50}});  // past the page's right edge: clamped
    const engine::NewComment& c = f.last_comment();
    EXPECT_EQ(c.page, 1u);
    EXPECT_EQ(c.author, "Ann");
    EXPECT_EQ(c.style.colour, (engine::Colour{1.0, 0.82, 0.0}));
    EXPECT_EQ(std::get<engine::comment_tool::Rectangle>(c.geometry).rect,
              (engine::Rect{100, 700, 600, 750}));

    CommentFixture arrow;
    arrow.kind = CommentKind::Arrow;
    arrow.drag({{100, 100}, {200, 100}});
    EXPECT_EQ(std::get<engine::comment_tool::Line>(arrow.last_comment().geometry).end_ending, 4);
}

TEST(CommentDrawing, InkKeepsSamplesAtLeastOneAndAHalfPointsApartAndClicksMakeDots) {
    CommentFixture f;
    f.kind = CommentKind::Ink;
    std::vector<ScreenPoint> path;
    for (int i = 0; i <= 10; ++i)
        path.push_back({100.0f + static_cast<float>(i), 100});
    f.drag(path);
    const auto& strokes =
        std::get<engine::comment_tool::Drawing>(f.last_comment().geometry).strokes;
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].size(), 6u);  // 100, 102, ..., 110

    f.click({300, 300});
    EXPECT_EQ(std::get<engine::comment_tool::Drawing>(f.last_comment().geometry).strokes[0].size(),
              1u);
}

TEST(CommentDrawing, PolygonsCloseOnTheFirstPointOnlyFromThreePoints) {
    CommentFixture f;
    f.kind = CommentKind::Polygon;
    f.click({100, 100});
    f.click({200, 100});
    f.click({201.5f, 100});  // under 2 points from the last: ignored
    EXPECT_EQ(f.state.drawing->points.size(), 2u);
    f.click({101, 101});  // two points: no closing; 2 points or more from the last, so added
    EXPECT_EQ(f.state.drawing->points.size(), 3u);
    f.click({103, 103});  // within 6 points of the first: closes with the three gathered
    ASSERT_EQ(f.edits.size(), 1u);
    EXPECT_EQ(std::get<engine::comment_tool::Polygon>(f.last_comment().geometry).points.size(), 3u);
    EXPECT_EQ(f.state.drawing, std::nullopt);

    CommentFixture line;
    line.kind = CommentKind::Polyline;
    line.click({100, 100});
    line.click({200, 100});
    line.click({300, 200});
    line.click({100, 100});  // a polyline never closes
    EXPECT_TRUE(line.edits.empty());
    line.frame({}, {.enter = true});
    EXPECT_EQ(
        std::get<engine::comment_tool::ConnectedLines>(line.last_comment().geometry).points.size(),
        4u);

    CommentFixture undo;
    undo.kind = CommentKind::Cloud;
    undo.click({100, 100});
    undo.click({200, 100});
    undo.click({300, 200});
    undo.frame({}, {.backspace = true});
    ASSERT_TRUE(undo.state.drawing);
    EXPECT_EQ(undo.state.drawing->points.size(), 2u);
    undo.frame({}, {.del = true});
    undo.frame({}, {.backspace = true});
    EXPECT_EQ(undo.state.drawing, std::nullopt);
    undo.click({100, 100});
    undo.frame({}, {.escape = true});
    EXPECT_EQ(undo.state.drawing, std::nullopt);
}

TEST(RemoveLastVertex, TakesBackVerticesOfVertexShapesOnlyAndEndsTheShape) {
    DocumentTab tab;
    tab.tools.comments.drawing = CommentDrawing{CommentKind::Polygon, 2, {{1, 2}, {3, 4}, {5, 6}}};
    EXPECT_TRUE(tab.remove_last_vertex());
    EXPECT_EQ(tab.tools.comments.drawing->points, (std::vector<geom::Point>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(tab.remove_last_vertex());
    EXPECT_TRUE(tab.remove_last_vertex());
    EXPECT_EQ(tab.tools.comments.drawing, std::nullopt);
    EXPECT_FALSE(tab.remove_last_vertex());

    // A shape whose list is already empty is ended by one call.
    for (const CommentKind kind : {CommentKind::Polyline, CommentKind::Cloud}) {
        tab.tools.comments.drawing = CommentDrawing{kind, 0, {}};
        EXPECT_TRUE(tab.remove_last_vertex());
        EXPECT_EQ(tab.tools.comments.drawing, std::nullopt);
    }

    // Another tool's drawing is left as it is.
    for (const CommentKind kind : {CommentKind::Ink, CommentKind::Square, CommentKind::Callout}) {
        const CommentDrawing other{kind, 0, {{1, 1}, {2, 2}}};
        tab.tools.comments.drawing = other;
        EXPECT_FALSE(tab.remove_last_vertex());
        EXPECT_EQ(tab.tools.comments.drawing, other);
    }
}

TEST(CommentDrawing, ComposersOpenFromClicksAndLongEnoughCallouts) {
    CommentFixture callout;
    callout.kind = CommentKind::Callout;
    callout.drag({{100, 100}, {107.9f, 100}});
    EXPECT_EQ(callout.state.composer, std::nullopt);
    // A drag too short for a callout makes nothing, and says nothing.
    EXPECT_EQ(callout.state.message, std::nullopt);
    callout.drag({{100, 100}, {108, 100}});
    EXPECT_EQ(callout.state.message, std::nullopt);
    ASSERT_TRUE(callout.state.composer);
    EXPECT_EQ(callout.state.composer->kind, CommentComposer::Callout);
    EXPECT_EQ(callout.state.composer->value, (std::array<double, 2>{100, 700}));
    EXPECT_NEAR(callout.state.composer->position.x, 108, 1e-4);
    EXPECT_NEAR(callout.state.composer->position.y, 700, 1e-4);

    CommentFixture caret;
    caret.kind = CommentKind::Caret;
    const CommentFrame out = caret.click({50, 60});
    ASSERT_TRUE(caret.state.composer);
    EXPECT_EQ(caret.state.composer->kind, CommentComposer::InsertedText);
    EXPECT_EQ(caret.state.composer->value[0], 8);
    EXPECT_TRUE(out.clear_selected_comment);

    CommentFixture note;
    note.kind = CommentKind::Note;
    note.click({50, 60});
    EXPECT_EQ(note.state.composer->position, (geom::Point{50, 740}));
}

}  // namespace
}  // namespace folionix::ui::canvas

namespace folionix::ui::canvas {
namespace {

TEST(InsertionMark, SnapsBeforeOrAfterALevelCharacterUnderThePointer) {
    PageGeometry page;
    page.x1 = 612;
    page.y1 = 792;
    render::PageText text;
    // "A" from x 100 to 110, its top at y 200 and its low edge at 212 (y down from the top).
    text.chars.push_back({"A", {100, 200, 110, 212}, {{{100, 212}, {110, 212}, {110, 200}, {100, 200}}}, {1, 0}});
    const std::optional<InsertionMark> before = snap_insertion_mark(page, text, {102, 205});
    ASSERT_TRUE(before);
    EXPECT_NEAR(before->anchor.x, 100, 1e-4);
    EXPECT_NEAR(before->anchor.y, 792 - (212 - 2.4), 1e-4);  // a fifth of the way up
    EXPECT_NEAR(before->height, 6, 1e-4);
    const std::optional<InsertionMark> after = snap_insertion_mark(page, text, {108, 205});
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->anchor.x, 110, 1e-4);
    // Off the character (its box grown by 6 each way), on a turned page, over vertical text or
    // on a page without text: no snapping.
    EXPECT_FALSE(snap_insertion_mark(page, text, {105, 193}));
    EXPECT_TRUE(snap_insertion_mark(page, text, {105, 194}));
    PageGeometry turned = page;
    turned.rotation = 90;
    EXPECT_FALSE(snap_insertion_mark(turned, text, {102, 205}));
    render::PageText vertical = text;
    vertical.chars[0].dir = {0, 1};
    EXPECT_FALSE(snap_insertion_mark(page, vertical, {102, 205}));
    EXPECT_FALSE(snap_insertion_mark(page, render::PageText{}, {102, 205}));
    // A tall character's mark stops at 36.
    render::PageText tall = text;
    tall.chars[0].quad = {{{100, 212}, {110, 212}, {110, 100}, {100, 100}}};
    tall.chars[0].rect = {100, 100, 110, 212};
    EXPECT_NEAR(snap_insertion_mark(page, tall, {102, 205})->height, 36, 1e-4);
}

}  // namespace
}  // namespace folionix::ui::canvas

namespace folionix::ui::canvas {
namespace {

TEST(ShapePreview, DrawnInTheToolsColourAndWidthWithTheArrowHeadAtTheEnd) {
    engine::CommentStyle blue;
    blue.colour = engine::Colour{0.0, 0.5, 1.2};  // out of range channels are clamped
    blue.width = 2;
    blue.opacity = 0.2;
    const ShapePreview arrow = shape_preview(CommentKind::Arrow, {{0, 0}, {100, 0}}, std::nullopt, 2, blue);
    EXPECT_EQ(arrow.colour, (Rgba{0, 128, 255, 255}));  // opacity is not previewed
    EXPECT_FLOAT_EQ(arrow.width, 4);
    ASSERT_EQ(arrow.paths.size(), 2u);
    const auto& head = arrow.paths[1];
    ASSERT_EQ(head.size(), 3u);
    EXPECT_EQ(head[1], (ScreenPoint{100, 0}));
    // Each barb is (3 x 2 + 6) x 2 = 24 long, pointing back towards the start.
    for (const ScreenPoint barb : {head[0], head[2]}) {
        EXPECT_NEAR(std::hypot(barb.x - 100, barb.y), 24, 1e-3);
        EXPECT_LT(barb.x, 100);
    }
    EXPECT_NEAR(head[0].y, -head[2].y, 1e-3);

    // No saved colour: the fallback yellow; a hairline stays one screen point wide.
    engine::CommentStyle none;
    none.width = 0.1;
    const ShapePreview line = shape_preview(CommentKind::Line, {{0, 0}, {5, 5}}, std::nullopt, 1, none);
    EXPECT_EQ(line.colour, (Rgba{255, 209, 0, 255}));
    EXPECT_FLOAT_EQ(line.width, 1);

    // Polygons show where a click closes them once they have three points; lines never.
    const std::vector<ScreenPoint> three{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(shape_preview(CommentKind::Polygon, three, ScreenPoint{5, 5}, 1, none).closing_ring,
              (ScreenPoint{0, 0}));
    EXPECT_FALSE(shape_preview(CommentKind::Polygon, {{0, 0}, {10, 0}}, std::nullopt, 1, none).closing_ring);
    const ShapePreview polyline = shape_preview(CommentKind::Polyline, three, ScreenPoint{5, 5}, 1, none);
    EXPECT_FALSE(polyline.closing_ring);
    EXPECT_EQ(polyline.paths.front().back(), (ScreenPoint{5, 5}));  // follows the pointer

    // A callout shows its line and a 160 x 40 box from where the drag ended, at the page's scale.
    const ShapePreview callout = shape_preview(CommentKind::Callout, {{0, 0}, {50, 60}}, std::nullopt, 0.5f, none);
    ASSERT_EQ(callout.boxes.size(), 1u);
    EXPECT_EQ(callout.boxes[0].min, (ScreenPoint{50, 60}));
    EXPECT_EQ(callout.boxes[0].max, (ScreenPoint{130, 80}));
    const ShapePreview eraser = shape_preview(CommentKind::Eraser, three, std::nullopt, 3, blue);
    EXPECT_FLOAT_EQ(eraser.width, 12);
    EXPECT_EQ(eraser.colour, (Rgba{45, 45, 45, 89}));
}

}  // namespace
}  // namespace folionix::ui::canvas

/*
 * These tests drive the tools that work by dragging out a rectangle on a page. A drag takes at
 * least two calls, one that starts it and one that releases it, with the caller's optional record
 * carrying it from one to the other. The release yields a variant whose alternative depends on the
 * tool, or stays empty when the rectangle is too small, the tool is refused or the press belongs
 * to text selection.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "actual_size_page.hpp"
#include "ui/canvas/tools/rectangle_tools.hpp"

namespace folionix::ui::canvas {
namespace {

// A 600 x 800 page at actual size from the screen's origin: screen (x, y) is PDF (x, 800 - y).
struct RectanglePageFixture : folionix::ui::testing::ActualSizePage {
    // One character with its line number and space flag, the three lists running in parallel. Its
    // box counts y downwards like the screen, which is why a press at (105, 105) hits it.
    render::PageText text = [] {
        render::PageText t;
        t.chars.push_back({"A", {100, 100, 110, 112}});
        t.lines.push_back(0);
        t.space_before.push_back(0);
        return t;
    }();

    // Drag from `from` to `to` and release there.
    RectangleFrame drag(RectangleTool tool, ScreenPoint from, ScreenPoint to,
                        std::optional<RectangleDrag>& record, bool allowed = true) {
        const RectanglePage page{2, drawn, &text, allowed};
        CanvasInput start;
        // The pointer is already at the far end in the first frame, so the rectangle's first
        // corner has to come from press_origin.
        start.pointer = to;
        start.press_origin = from;
        start.drag_started = start.dragged = true;
        rectangle_tool_on_page(tool, record, page, start);
        CanvasInput stop;
        stop.pointer = to;
        stop.press_origin = from;
        stop.drag_stopped = true;
        return rectangle_tool_on_page(tool, record, page, stop);
    }
};

TEST(RectangleTools, MinimumSizesAndResults) {
    using T = RectangleTool;
    struct Case {
        const char* name;
        RectangleTool tool;
        ScreenPoint to;
        std::size_t result;  // index in RectangleResult; 0 = none
    };
    // Limits apply to each side, so 3 x 50 is no crop although it is long. The smallest passing
    // sizes here are 4 for a crop, 8 for a signature and 3 for a redaction, while a snapshot takes
    // even 1 x 1.
    for (const Case& c :
         {Case{"crop 3 x 50", T::Crop, {203, 250}, 0}, Case{"crop 4 x 4", T::Crop, {204, 204}, 1},
          Case{"signature 7.9 x 100", T::Signature, {207.9f, 300}, 0},
          Case{"signature 8 x 100", T::Signature, {208, 300}, 3},
          Case{"highlight 2 x 40", T::Highlight, {202, 240}, 0},
          Case{"redact 3 x 3", T::Redact, {203, 203}, 4},
          Case{"snapshot", T::Snapshot, {201, 201}, 2}}) {
        SCOPED_TRACE(c.name);
        RectanglePageFixture f;
        std::optional<RectangleDrag> record;
        const RectangleFrame frame = f.drag(c.tool, {200, 200}, c.to, record);
        EXPECT_EQ(frame.result.index(), c.result);
        // The record is emptied on release even if no result came of it, so the next drag starts
        // afresh.
        EXPECT_EQ(record, std::nullopt);
    }
}

TEST(RectangleTools, CropAndMarksAreInPdfUnitsAndClampedToThePage) {
    RectanglePageFixture f;
    std::optional<RectangleDrag> record;
    // The drag ends outside the 600 x 800 page and is cut to (600, 800). Turned into PDF units, y
    // 700 to 800 becomes 100 to 0.
    const RectangleFrame crop = f.drag(RectangleTool::Crop, {500, 700}, {900, 1000}, record);
    const auto& op = std::get<engine::EditOp>(crop.result);
    const auto& boxes = std::get<engine::EditOp::SetPageBoxes>(op.data);
    EXPECT_EQ(boxes.pages, (engine::PageList{2}));
    EXPECT_EQ(boxes.box_kind, engine::kCropBox);
    const auto& box = std::get<engine::Rect>(boxes.change.change);
    EXPECT_NEAR(box.x0, 500, 1e-3);
    EXPECT_NEAR(box.y0, 0, 1e-3);
    EXPECT_NEAR(box.x1, 600, 1e-3);
    EXPECT_NEAR(box.y1, 100, 1e-3);
    EXPECT_EQ(op.action_name().text, "Crop page");

    const RectangleFrame mark = f.drag(RectangleTool::Redact, {10, 20}, {50, 60}, record);
    const auto& quads = std::get<AreaMarkRequest>(mark.result).quads;
    ASSERT_EQ(quads.size(), 1u);
    // Corners run top left, top right, bottom left, bottom right; screen y 20 is PDF y 780.
    const engine::Quad expected{10, 780, 50, 780, 10, 740, 50, 740};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(quads[0][i], expected[i], 1e-3);
}

TEST(RectangleTools, PressesOnTextAndRefusedToolsMakeNoRectangle) {
    RectanglePageFixture f;
    std::optional<RectangleDrag> record;
    // A highlight drag that starts on a character belongs to text selection.
    EXPECT_EQ(f.drag(RectangleTool::Highlight, {105, 105}, {300, 300}, record).result.index(), 0u);
    // This drag starts away from the character, so only the refusal can leave it without a result.
    EXPECT_EQ(f.drag(RectangleTool::Highlight, {50, 50}, {300, 300}, record, false).result.index(),
              0u);
    const RectangleFrame refused = f.drag(RectangleTool::Crop, {50, 50}, {300, 300}, record, false);
    EXPECT_EQ(refused.result.index(), 0u);
    EXPECT_EQ(refused.cursor, PointerShape::NotAllowed);
}

TEST(RectangleTools, ARedactionDragThatStartsOnTextIsLeftToTextSelection) {
    RectanglePageFixture f;
    std::optional<RectangleDrag> record;
    const RectangleFrame on_text = f.drag(RectangleTool::Redact, {105, 105}, {300, 300}, record);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(on_text.result));
    EXPECT_FALSE(record);
    // Started beside the text, the same drag marks the area.
    EXPECT_TRUE(std::holds_alternative<AreaMarkRequest>(
        f.drag(RectangleTool::Redact, {50, 50}, {300, 300}, record).result));
}

TEST(RectangleTools, MarqueeClickGivesAPointRectangle) {
    RectanglePageFixture f;
    std::optional<RectangleDrag> record;
    // A click without a drag is enough for this tool and gives a rectangle of no size. Screen and
    // page units agree because the page lies at the origin at actual size.
    CanvasInput click;
    click.pointer = ScreenPoint{120, 130};
    click.clicked = true;
    const RectangleFrame frame =
        rectangle_tool_on_page(RectangleTool::MarqueeZoom, record, {2, f.drawn, &f.text}, click);
    const auto& request = std::get<MarqueeRequest>(frame.result);
    EXPECT_EQ(request.screen, (ScreenRect{{120, 130}, {120, 130}}));
    EXPECT_EQ(request.page_units, (ScreenRect{{120, 130}, {120, 130}}));
}

}  // namespace
}  // namespace folionix::ui::canvas

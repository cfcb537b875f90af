/*
 * Drives the canvas tools one frame at a time with hand-built input and checks the edit, cursor or
 * state each call gives back. A tool keeps its progress in a state object owned by the test, so a
 * drag takes two calls on the same state: a start frame that grabs something and a stop frame that
 * returns the edit. Edits come back as variants, which the tests open with std::get to read the
 * page coordinates inside. Most expected numbers follow from one fixed page on which screen y runs
 * down and page y runs up, so a drag upwards gives a positive page offset. The later tests call
 * the placement and engine functions directly, without any input frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/session/canvas_geometry.hpp"
#include "ui/canvas/tools/camera_frame.hpp"
#include "ui/canvas/tools/fill_sign_placement.hpp"
#include "ui/canvas/tools/paragraph_boxes.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"

namespace folionix::ui::canvas {
namespace {

// A 612 x 792 page at actual size from the screen's origin: screen (x, y) is PDF (x, 792 - y).
struct ContentCanvasPage {
    // Built by a lambda so that the fields not named here, rotation among them, keep their
    // defaults.
    PageGeometry geometry = [] {
        PageGeometry g;
        g.x1 = 612;
        g.y1 = 792;
        g.width = 612;
        g.height = 792;
        return g;
    }();
    // Points at the geometry member instead of holding its own page, so a test may change geometry
    // after construction and the tools see it. A copy of this struct would still refer to the
    // geometry of the original.
    DocumentPages document{{&geometry, 1}};
    PagePlacement placement{{{0, 0}, {612, 792}}, 612, 792, 0};
    // Declared last because members are initialised in declaration order and this one reads
    // placement and document.
    DrawnPage drawn{0, placement, document};
};

// A click is a single frame: press and pointer coincide and no drag or button flag is set, so the
// tools don't take it for the start of a drag.
CanvasInput clicked(ScreenPoint p) {
    CanvasInput in;
    in.pointer = p;
    in.press_origin = p;
    in.clicked = true;
    return in;
}

// Start and stop frames of a drag.
std::pair<CanvasInput, CanvasInput> dragged(ScreenPoint from, ScreenPoint to) {
    CanvasInput start;
    // The pointer is already at the destination in the start frame, so a tool has to find what was
    // grabbed from press_origin. In the text box move below, the pointer starts at y 130, above an
    // item covering y 142 to 192, and only the press at y 160 lies on it.
    start.pointer = to;
    start.press_origin = from;
    start.drag_started = start.any_button_down = start.primary_down = true;
    CanvasInput stop;
    // The button flags stay false here, since the release has already happened; the pointer and
    // the press still give the full distance moved.
    stop.pointer = to;
    stop.press_origin = from;
    stop.drag_stopped = true;
    return {start, stop};
}

// A letter-size page record turned by the given degrees, as the page list holds it.
engine::PageInfo turned_page(std::uint16_t rotation) {
    engine::PageInfo page;
    page.x1 = 612;
    page.y1 = 792;
    // The box x1 and y1 stay unturned while the shown size swaps: a rotation of 90 gives 792 x
    // 612. Any value that isn't a multiple of 180 swaps, including the odd 45 used further down.
    page.width = rotation % 180 ? 792 : 612;
    page.height = rotation % 180 ? 612 : 792;
    page.rotation = rotation;
    return page;
}

// A signature picture's size; its pixels and file play no part in where it lands.
signature_image::Picture picture_of(std::uint32_t width, std::uint32_t height) {
    signature_image::Picture picture;
    picture.width = width;
    picture.height = height;
    return picture;
}

// The rectangle is in page points, in the order left, bottom, right, top. The index is the item's
// own number, which needn't match its position in the list.
PageAddedItem text_item(std::uint64_t index, std::array<double, 4> r) {
    edit::AddedText t;
    t.text = "Hello";
    t.x0 = r[0], t.y0 = r[1], t.x1 = r[2], t.y1 = r[3];
    return {index, t};
}

TEST(TextBoxTool, NewBoxesStartAtTheClickAndStopAtThePageEdge) {
    ContentCanvasPage p;
    engine::AddedItemSpec style;
    style.size = 12;
    TextBoxToolState state;
    // 150 points from the right edge: the box ends at the page's edge, not 200 points on.
    text_box_tool_on_page(state, {p.drawn, {}, {}, style}, clicked({462, 100}));
    // The click is the box's top-left corner: screen y 100 is page y 792 - 100 = 692. At text size
    // 12 the empty box is 14.4 high, 1.2 times the size, and hangs below that line. Its right edge
    // would be at 462 + 200 = 662 and is cut to 612.
    ASSERT_TRUE(state.box);
    const std::array<double, 4> expected{462, 692 - 14.4, 612, 692};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(state.box->rect[i], expected[i], 1e-3);
    EXPECT_FALSE(state.box->target);
    EXPECT_FALSE(state.box->no_background) << "a new box types on white";
    // On the right edge itself the box keeps a width.
    TextBoxToolState edge;
    text_box_tool_on_page(edge, {p.drawn, {}, {}, style}, clicked({612, 100}));
    ASSERT_TRUE(edge.box);
    EXPECT_GT(edge.box->rect[2], edge.box->rect[0]);
    // A click elsewhere commits the typed text as a new box and opens the next one.
    state.box->text = "  Hi there ";
    // One call does both jobs, so state.box is a different box afterwards. The edit carries the
    // rectangle of the old box, not the place of this click, and the blank box now open at (50,
    // 300) is what the next step closes.
    const TextBoxOutcome out = text_box_tool_on_page(state, {p.drawn, {}, {}, style}, clicked({50, 300}));
    ASSERT_TRUE(out.edit);
    const auto& add = std::get<engine::EditOp::AddTextBox>(out.edit->data);
    EXPECT_EQ(add.item.text, "  Hi there") << "trailing space dropped, indentation kept";
    EXPECT_NEAR(add.item.rect.y0, 692 - 14.4, 1e-3);
    EXPECT_NEAR(add.item.rect.x1, 612, 1e-3);
    // A blank box adds nothing; a click on a paragraph opens no box.
    const std::vector<ScreenRect> paragraphs{{{40, 390}, {300, 420}}};
    // The click at (100, 400) falls inside the paragraph's 40..300 by 390..420. The open box has
    // no text, so closing it yields no edit, and no new box takes its place.
    EXPECT_FALSE(text_box_tool_on_page(state, {p.drawn, {}, paragraphs, style}, clicked({100, 400})).edit);
    EXPECT_FALSE(state.box);
}

TEST(TextBoxTool, MovesKeepTheHeightAndShortDragsChangeNothing) {
    ContentCanvasPage p;
    const std::vector<PageAddedItem> items{text_item(0, {100, 600, 300, 650})};  // screen y 142..192
    TextBoxToolState state;
    const TextBoxPage page{p.drawn, items, {}, {}};
    // Half a pixel of travel is treated as no move, so a slightly shaky press doesn't add an edit
    // that changes nothing.
    auto [start, stop] = dragged({150, 160}, {150.5f, 160});
    text_box_tool_on_page(state, page, start);
    EXPECT_FALSE(text_box_tool_on_page(state, page, stop).edit);
    // The drag goes 20 right and 30 up on screen, which is +20 and +30 on the page. The item's
    // 100..300 by 600..650 therefore becomes 120..320 by 630..680, still 50 high.
    std::tie(start, stop) = dragged({150, 160}, {170, 130});
    text_box_tool_on_page(state, page, start);
    const TextBoxOutcome out = text_box_tool_on_page(state, page, stop);
    ASSERT_TRUE(out.edit);
    const auto& change = std::get<engine::EditOp::EditAddedItem>(out.edit->data);
    const auto& spec = std::get<engine::AddedItemSpec>(change.change);
    EXPECT_NEAR(spec.rect.x0, 120, 1e-3);
    EXPECT_NEAR(spec.rect.y1, 680, 1e-3);
    EXPECT_NEAR(spec.rect.y1 - spec.rect.y0, 50, 1e-3);
    // The moved item, number 0 on page 0, is left selected after the drop.
    EXPECT_EQ(state.selected, (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

TEST(TextBoxTool, HitsGripsAndPictureScaling) {
    const ScreenRect r{{100, 100}, {200, 150}};
    // The reach around the corner at (200, 150) is 6 pixels and includes the limit itself: 206
    // hits, 206.5 misses.
    EXPECT_TRUE(item_corner_at(r, {206, 150}));
    EXPECT_FALSE(item_corner_at(r, {206.5f, 150}));
    struct Case {
        ScreenPoint offset;
        ScreenRect expected;
    };
    // A 100 x 50 picture dragged by its bottom-right corner.
    const AddedItemDrag corner{0, 0, false, 0, 0, {}};
    // With the ratio kept, the axis that asks for the larger scale decides. An offset of (20, 5)
    // asks for 1.2 across and 1.1 down, so both sides grow by 1.2 to 120 x 60. The second case
    // would turn the picture inside out; it stops at 5 pixels wide and 2.5 high instead. The
    // opposite corner stays put in both.
    for (const Case& c : {Case{{20, 5}, {{100, 100}, {220, 160}}},
                          Case{{-200, -200}, {{100, 100}, {105, 102.5f}}}}) {
        const ScreenRect out = dragged_item_rect(r, corner, true, c.offset);
        EXPECT_NEAR(out.max.x, c.expected.max.x, 1e-3);
        EXPECT_NEAR(out.max.y, c.expected.max.y, 1e-3);
        EXPECT_EQ(out.min, c.expected.min);
    }
    // Hit test grows each item by 2 pixels: 2 outside hits, 3 outside does not.
    ContentCanvasPage p;
    const std::vector<PageAddedItem> items{text_item(0, {100, 600, 300, 650})};
    TextBoxToolState state;
    CanvasInput hover;
    hover.pointer = {302, 160};
    EXPECT_EQ(text_box_tool_on_page(state, {p.drawn, items, {}, {}}, hover).cursor, PointerShape::Move);
    hover.pointer = {303, 160};
    EXPECT_EQ(text_box_tool_on_page(state, {p.drawn, items, {}, {}}, hover).cursor, PointerShape::Text);
}

TEST(TextBoxTool, ClickingAnAddedTextOpensItAndEmptyingItDeletesIt) {
    ContentCanvasPage p;
    const std::vector<PageAddedItem> items{text_item(3, {100, 600, 300, 650})};
    TextBoxToolState state;
    text_box_tool_on_page(state, {p.drawn, items, {}, {}}, clicked({150, 160}));
    ASSERT_TRUE(state.box);
    // The target is the item's number, 3, although the item is first in the list. Code that looks
    // it up must compare numbers rather than index into the list.
    EXPECT_EQ(state.box->target, 3u);
    EXPECT_EQ(state.box->text, "Hello");
    EXPECT_TRUE(state.box->no_background) << "the page without the item shows through";
    // An edit is worked out by comparing the box with the item it came from, so opening and
    // closing it untouched adds nothing to the document.
    EXPECT_FALSE(content::text_box_edit(state, *state.box, items));  // unchanged
    // A lone space counts as blank. For a new box that means no edit, but here the box has a
    // target, so the result is a deletion of item 3.
    state.box->text = " ";
    const auto edit = content::text_box_edit(state, *state.box, items);
    ASSERT_TRUE(edit);
    EXPECT_EQ(std::get<engine::EditOp::DeleteAddedItem>(edit->data).item, 3u);
}

// A box opened on page 1 and closed by a click on page 0 is judged against page 1's items: page
// 0 holding a picture of the same number must neither swallow the change nor be compared.
TEST(TextBoxTool, ABoxClosedFromAnotherPageKeepsItsOwnPagesItems) {
    ContentCanvasPage p;  // page 0
    const std::vector<PageAddedItem> own{text_item(0, {100, 600, 300, 650})};
    // The picture has number 0, the same as the box's target, so looking the target up on the
    // clicked page would find the wrong kind of item.
    std::vector<PageAddedItem> clicked_page{{0, edit::AddedPicture{}}};
    TextBoxToolState state;
    TextBoxEdit box;
    box.target = 0;
    box.page = 1;
    box.text = "Changed";
    box.style.size = 12;
    // Equal rectangles say the box hasn't been moved since it opened, which leaves the text as the
    // change under test.
    box.rect = box.opening_rect = {100, 600, 300, 650};
    state.box = box;
    TextBoxPage page{p.drawn, clicked_page, {}, {}};
    // The tool asks for the items of the box's page through this callback, because the page it was
    // handed is the clicked one. The returned span refers to own, which has to outlive the call.
    page.items_on = [&](std::uint64_t asked) {
        EXPECT_EQ(asked, 1u);
        return std::span<const PageAddedItem>(own);
    };
    const TextBoxOutcome out = text_box_tool_on_page(state, page, clicked({500, 50}));
    ASSERT_TRUE(out.edit);
    const auto& change = std::get<engine::EditOp::EditAddedItem>(out.edit->data);
    EXPECT_EQ(change.page, 1u);
    EXPECT_EQ(std::get<engine::AddedItemSpec>(change.change).text, "Changed");
}

TEST(ParagraphBoxes, GripsWidthLimitsAndEdits) {
    // The grip doesn't grow in step with the box: it takes 14 of a height of 20, but just 28 of a
    // height of 100.
    EXPECT_FLOAT_EQ(paragraph_grip_height(20), 14);
    EXPECT_FLOAT_EQ(paragraph_grip_height(100), 28);
    // A 30-pixel-wide box whose left grip is dragged 40 pixels right stops 12 pixels wide.
    const ScreenRect narrow = dragged_paragraph_box({{100, 100}, {130, 120}}, ParagraphGrip::Left, {40, 0});
    EXPECT_FLOAT_EQ(narrow.width(), 12);

    ContentCanvasPage p;
    // The first rectangle is on screen, the second on the page. The screen one is 2 pixels larger
    // on each side: page x 100..300 is shown as 98..302, and page y 672..692, which is screen y
    // 100..120, as 98..122.
    const std::vector<ParagraphBox> boxes{{2, "Some text", {{98, 98}, {302, 122}}, {100, 672, 300, 692}}};
    // The point is 3 pixels outside the box, so the grip alone catches it. With grips switched
    // off, the same point two checks later hits nothing.
    EXPECT_EQ(paragraph_at(boxes, {95, 110}, true)->second, ParagraphGrip::Left);
    EXPECT_EQ(paragraph_at(boxes, {200, 110}, true)->second, ParagraphGrip::Body);
    EXPECT_EQ(paragraph_at(boxes, {95, 110}, false), std::nullopt);

    ParagraphToolState state;
    const ParagraphPage page{p.drawn, boxes, 7};
    // Both frames share the captured state, which holds the drag between them. Each run starts and
    // finishes its own drag, so the runs don't depend on one another.
    const auto run = [&](ScreenPoint from, ScreenPoint to) {
        auto [start, stop] = dragged(from, to);
        paragraph_tool_on_page(state, page, start);
        return paragraph_tool_on_page(state, page, stop).edit;
    };
    EXPECT_FALSE(run({200, 110}, {200, 110}));  // dropped on its own place
    const auto moved = run({200, 110}, {210, 100});
    ASSERT_TRUE(moved);
    const auto& move = std::get<engine::EditOp::MoveObjects>(moved->data);
    EXPECT_EQ(move.objects, (std::vector<engine::ObjectKey>{{2, 1}}));
    EXPECT_NEAR(move.dx, 10, 1e-3);
    EXPECT_NEAR(move.dy, 10, 1e-3);
    // The press is on the right edge of the screen box. The new width is measured from the page
    // rectangle, 200 + 20 = 220, not from the 204 pixels of the screen box. The left edge stays,
    // hence a move of 0 in x.
    const auto widened = run({302, 110}, {322, 110});
    ASSERT_TRUE(widened);
    const auto& para = std::get<engine::EditOp::EditParagraph>(widened->data);
    EXPECT_EQ(para.block, 2u);
    EXPECT_NEAR(*para.edit.width, 220, 1e-3);
    EXPECT_NEAR(para.edit.move->x, 0, 1e-3);
    // A click opens the paragraph for the overlay.
    paragraph_tool_on_page(state, page, clicked({200, 110}));
    // The pair names page 0 and block 2, the block's own number and not its place in the list.
    EXPECT_EQ(state.open, (std::pair<std::uint64_t, std::uint64_t>{0, 2}));
}

TEST(ParagraphBoxes, TurnedPagesHaveNoGripsAndStaleDragsAreDropped) {
    ContentCanvasPage p;
    // Set after construction; it reaches the tool because the document points at this geometry.
    p.geometry.rotation = 90;
    const std::vector<ParagraphBox> boxes{{0, "t", {{98, 98}, {302, 122}}, {}}};
    ParagraphToolState state;
    // The press is one pixel inside the left edge, where a grip could be expected, yet on a turned
    // page it takes hold of the whole body.
    auto [start, stop] = dragged({99, 110}, {150, 110});
    paragraph_tool_on_page(state, {p.drawn, boxes, 1}, start);
    ASSERT_TRUE(state.drag);
    EXPECT_EQ(state.drag->grip, ParagraphGrip::Body);
    // The document changed meanwhile: no edit.
    EXPECT_FALSE(paragraph_tool_on_page(state, {p.drawn, boxes, 2}, stop).edit);
    EXPECT_FALSE(state.drag);
}

TEST(CameraFrame, CornersAreGrabbedWithinTwelvePixelsAndStayOnThePage) {
    ContentCanvasPage p;
    CameraFrame frame;
    // With the last flag off the frame isn't set up at all; the next call, with it on, gives it
    // its corners.
    EXPECT_FALSE(camera_frame_on_page(frame, {p.drawn, true, false}, {}));
    EXPECT_EQ(frame.state, CameraFrame::State::NotSetUp);
    camera_frame_on_page(frame, {p.drawn, true, true}, {});
    ASSERT_EQ(frame.state, CameraFrame::State::Idle);
    // The default corner is inset by 5% of the page: 0.05 x 612 = 30.6 and 0.05 x 792 = 39.6.
    const ScreenPoint tl = frame.corners[0];  // (30.6, 39.6)
    EXPECT_NEAR(tl.x, 30.6, 1e-3);
    const auto press = [&](ScreenPoint at) {
        // Each press starts from fresh corners and an idle state, so an earlier successful grab
        // can't decide the result of the next one.
        frame.corners = default_camera_corners(612, 792);
        frame.state = CameraFrame::State::Idle;
        CanvasInput in;
        in.pointer = at;
        in.press_origin = at;
        in.drag_started = in.any_button_down = true;
        camera_frame_on_page(frame, {p.drawn, true, true}, in);
        return frame.state == CameraFrame::State::Dragging;
    };
    EXPECT_TRUE(press({tl.x + 12, tl.y}));
    EXPECT_FALSE(press({tl.x + 12.5f, tl.y}));
    // This press has to come last: it leaves the frame dragging its first corner from the exact
    // spot, and the frame below continues that drag. A pointer at (-50, -50) then pins the corner
    // to the page's own corner.
    EXPECT_TRUE(press({tl.x, tl.y}));
    CanvasInput beyond;
    beyond.pointer = {-50, -50};
    beyond.any_button_down = true;
    camera_frame_on_page(frame, {p.drawn, true, true}, beyond);
    EXPECT_EQ(frame.corners[0], (ScreenPoint{0, 0}));
    // Not allowed: only the cursor says so.
    CameraFrame other;
    CanvasInput over;
    over.pointer = {100, 100};
    EXPECT_EQ(camera_frame_on_page(other, {p.drawn, false, true}, over), PointerShape::NotAllowed);
}

TEST(FillSignPlacement, MarksSignaturesAndMovements) {
    ContentCanvasPage p;
    // A check mark at (100, 200) covers 94..106 x 194..206; a line is 36 x 4.
    const FillSignPage page{p.drawn, true, 12, nullptr, nullptr, "", "Ann"};
    // The mark is centred on the click, where screen y 592 is page y 200. With a size of 12 the
    // check is 12 x 12 and the line is three times as wide and a third as high, so the line covers
    // 82..118 x 198..202.
    for (const auto& [tool, w, h] : {std::tuple{FillSignTool::Check, 12.0, 12.0},
                                      std::tuple{FillSignTool::Line, 36.0, 4.0}}) {
        const FillSignOutcome out = fill_sign_on_page(tool, page, clicked({100, 592}));
        ASSERT_TRUE(out.edit);
        const auto& comment = std::get<engine::EditOp::AddComment>(out.edit->data).comment;
        const auto& symbol = std::get<engine::comment_tool::Symbol>(comment.geometry);
        EXPECT_NEAR(symbol.rect.x0, 100 - w / 2, 1e-3);
        EXPECT_NEAR(symbol.rect.y1, 200 + h / 2, 1e-3);
    }
    // Without a saved signature the editor is asked for instead.
    const std::optional<settings::SavedSignature> none;
    const FillSignPage unsigned_page{p.drawn, true, 12, &none, &none, "", "Ann"};
    const FillSignOutcome ask = fill_sign_on_page(FillSignTool::Initials, unsigned_page, clicked({100, 592}));
    EXPECT_TRUE(ask.create_initials);
    EXPECT_FALSE(ask.edit);

    struct Case {
        std::uint32_t w, h;
        bool initials;
        std::optional<std::pair<double, double>> placed;  // none: nothing to place
    };
    // The picture is scaled by the smaller of two factors, so its ratio holds and it fits 150 x
    // 32, or 150 x 24 for initials. For 600 x 100 these are 150/600 = 0.25 and 32/100 = 0.32,
    // giving 150 x 25. For 300 x 100 as initials they are 0.5 and 0.24, giving 72 x 24. Small
    // pictures are enlarged by the same rule.
    for (const Case& c : {Case{600, 100, false, {{150, 25}}}, Case{100, 400, false, {{8, 32}}},
                          Case{100, 400, true, {{6, 24}}}, Case{300, 100, false, {{96, 32}}},
                          Case{600, 20, false, {{150, 5}}}, Case{300, 100, true, {{72, 24}}},
                          // A picture without width or height would be an invisible stamp.
                          Case{0, 100, false, std::nullopt}, Case{100, 0, true, std::nullopt},
                          Case{0, 0, false, std::nullopt}}) {
        const auto r =
            signature_placement_rect(picture_of(c.w, c.h), turned_page(0), {10, 20}, c.initials);
        // Stops the test on a mismatch, so the lines below can read both optionals once r is known
        // to hold a value.
        ASSERT_EQ(r.has_value(), c.placed.has_value()) << c.w << " x " << c.h;
        if (!r) continue;
        EXPECT_NEAR(r->x1 - r->x0, c.placed->first, 1e-9);
        EXPECT_NEAR(r->y1 - r->y0, c.placed->second, 1e-9);
        EXPECT_EQ(r->x0, 10);
    }
    const auto turned =
        signature_placement_rect(picture_of(300, 100), turned_page(90), {10, 20}, false);
    // The picture measures 96 x 32 as seen. On a page turned by 90 its length runs up the page, y
    // 20 to 116, and its height lies centred on the anchor's x, 10 - 16 to 10 + 16. The -6 shows
    // that the rectangle isn't pushed back onto the page.
    EXPECT_EQ(*turned, (engine::Rect{-6, 20, 26, 116}));
    EXPECT_FALSE(signature_placement_rect(picture_of(300, 100), turned_page(0), {NAN, 20}, false));

    PageGeometry g = p.document.pages[0];
    // The changes to g add up: the page is still turned by 180 when its width becomes 0, and the
    // width is still 0 when x1 becomes huge. At 180 a move to the right on screen goes left on the
    // page.
    g.rotation = 180;
    EXPECT_LT(engine::view_delta_to_page(g, 10, 0)->x, 0);
    g.width = 0;
    EXPECT_TRUE(engine::view_delta_to_page(g, 10, 0));
    g.x1 = 1e38f;
    // A move that can't be expressed on the page gives an error rather than an unusable offset.
    EXPECT_FALSE(engine::view_delta_to_page(g, 1e300, 0));

    // A page shown at twice its box (a user unit of 2): a move of 10 shown points is 5 units.
    PageGeometry large;
    large.x1 = 300;
    large.y1 = 400;
    large.width = 600;
    large.height = 800;
    engine::OpenDocument pages;
    pages.pages = {large};
    // The scale is box size over shown size, 300/600 = 0.5. Moving 10 down the screen is therefore
    // -5 in page y.
    const auto moved = engine::view_delta_to_page(pages, 0, 10, 10);
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ(moved->x, 5);
    EXPECT_DOUBLE_EQ(moved->y, -5);
    EXPECT_EQ(engine::view_delta_to_page(pages, 1, 10, 0).error(), "the page no longer exists");
}

TEST(FillSignPlacement, DrawnAndTypedMarksStandUprightOnTurnedPages) {
    const engine::Point anchor{100, 200};
    // One horizontal stroke across the pad: 150 points from the anchor, 3.75 below it (the
    // least height of 0.05 pad widths); the page's turn carries the offsets round.
    const settings::Strokes line{{{0, 0.5f}, {1, 0.5f}}, {}};
    struct Turn {
        std::uint16_t rotation;
        engine::Point first, last;
    };
    // A quarter turn maps an offset (dx, dy) to (-dy, dx). The stroke's end, (150, -3.75), becomes
    // (3.75, 150) at 90 and lands on (103.75, 350). At 180 the end is at x -50, so strokes aren't
    // held to the page. A rotation of 45 is treated as upright.
    for (const Turn& t : {Turn{0, {100, 196.25}, {250, 196.25}}, Turn{90, {103.75, 200}, {103.75, 350}},
                          Turn{180, {100, 203.75}, {-50, 203.75}}, Turn{270, {96.25, 200}, {96.25, 50}},
                          Turn{45, {100, 196.25}, {250, 196.25}}}) {
        const auto edit = fill_sign::place_saved_mark(3, turned_page(t.rotation), anchor,
                                                      settings::Drawn{line}, false, "Ann");
        ASSERT_TRUE(edit) << t.rotation;
        const auto& comment = std::get<engine::EditOp::AddComment>(edit->data).comment;
        EXPECT_EQ(comment.page, 3u);
        EXPECT_EQ(comment.style.width, 1.5);
        const auto& ink = std::get<engine::comment_tool::Signature>(comment.geometry);
        ASSERT_EQ(ink.strokes.size(), 1u) << "the empty stroke is left out";
        EXPECT_NEAR(ink.strokes[0].front().x, t.first.x, 1e-4) << t.rotation;
        EXPECT_NEAR(ink.strokes[0].front().y, t.first.y, 1e-4) << t.rotation;
        EXPECT_NEAR(ink.strokes[0].back().x, t.last.x, 1e-4) << t.rotation;
        EXPECT_NEAR(ink.strokes[0].back().y, t.last.y, 1e-4) << t.rotation;
    }
    // A mark starting mid-pad lands 75 points right of the anchor; no finite point, no edit.
    const auto mid = fill_sign::place_saved_mark(
        0, turned_page(0), anchor, settings::Drawn{{{{0.5f, 0}, {0.6f, 0.1f}}}}, false, "");
    // The pad is 150 points wide here, so a start at 0.5 is 100 + 75. The offset inside the pad is
    // kept instead of moving the ink flush to the anchor.
    EXPECT_NEAR(std::get<engine::comment_tool::Signature>(
                    std::get<engine::EditOp::AddComment>(mid->data).comment.geometry)
                    .strokes[0][0].x, 175, 1e-4);
    EXPECT_FALSE(fill_sign::place_saved_mark(0, turned_page(0), anchor,
                                             settings::Drawn{{{{0, NAN}}}}, false, ""));

    // A typed name: filled outlines (no border) in a box fitted like a picture, its left edge
    // on the anchor; the outlines fill the box's unit square.
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        for (const bool initials : {false, true}) {
            const auto edit = fill_sign::place_saved_mark(
                0, turned_page(rotation), anchor, settings::Typed{"Ann Lee"}, initials, "Ann");
            ASSERT_TRUE(edit) << "the signature typeface must be built in";
            const auto& comment = std::get<engine::EditOp::AddComment>(edit->data).comment;
            EXPECT_EQ(comment.style.width, 0);
            const auto& box = std::get<engine::comment_tool::SignatureBox>(comment.geometry);
            // On a quarter turn the page's y axis runs along the reader's line of text, so width
            // and height as seen swap their page axes.
            const double across = rotation % 180 ? box.rect.y1 - box.rect.y0 : box.rect.x1 - box.rect.x0;
            const double up = rotation % 180 ? box.rect.x1 - box.rect.x0 : box.rect.y1 - box.rect.y0;
            EXPECT_LE(across, 150 + 1e-9);
            EXPECT_LE(up, (initials ? 24 : 32) + 1e-9);
            // The ratio of the box depends on the shape of the name, so either limit may be the
            // one reached. One of them must be, or the name would be drawn smaller than it could
            // be.
            EXPECT_TRUE(std::abs(across - 150) < 1e-9 || std::abs(up - (initials ? 24 : 32)) < 1e-9);
            // The left edge as the reader sees it is a different side of the page rectangle at
            // each turn, as the text runs towards +x, +y, -x and -y in that order.
            const double edge = rotation == 0 ? box.rect.x0 : rotation == 90 ? box.rect.y0
                                : rotation == 180 ? box.rect.x1 : box.rect.y1;
            EXPECT_NEAR(edge, rotation % 180 ? anchor.y : anchor.x, 1e-9) << rotation;
            double lo = 1, hi = 0;
            for (const auto& outline : box.strokes)
                for (const engine::Point& q : outline) {
                    lo = std::min({lo, q.x, q.y});
                    hi = std::max({hi, q.x, q.y});
                }
            EXPECT_GE(lo, -1e-9);
            EXPECT_LE(hi, 1 + 1e-9);
        }
    }
    // A name of 257 characters is refused as a whole, not cut short.
    EXPECT_FALSE(fill_sign::place_saved_mark(0, turned_page(0), anchor,
                                             settings::Typed{std::string(257, 'a')}, false, ""));
}

// The engine's builders on their own: a typed shape of the asked height centred on the anchor,
// and a picture stamp fitted into the initials' 150 × 24.
TEST(FillSignPlacement, EngineBuildsTheTypedShapeAndThePictureStamp) {
    const auto shape = engine::typed_signature_shape({10, 20}, "Ann", 20, 0);
    ASSERT_TRUE(shape) << "the signature typeface must be built in";
    EXPECT_DOUBLE_EQ(shape->rect.x0, 10);
    EXPECT_NEAR(shape->rect.y1 - shape->rect.y0, 20, 1e-9);
    // The sum of the edges is twice the centre, 2 x 20. With a height of 20 the shape covers y 10
    // to 30, while in x the anchor is its left edge.
    EXPECT_NEAR(shape->rect.y0 + shape->rect.y1, 40, 1e-9);
    EXPECT_FALSE(engine::typed_signature_shape({10, 20}, "", 20, 0));
    EXPECT_FALSE(engine::typed_signature_shape({NAN, 20}, "Ann", 20, 0));

    signature_image::Picture picture;
    // A single byte is enough because the stamp is placed from the stated width and height; the
    // picture data isn't decoded on the way.
    picture.png = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    picture.width = 600;
    picture.height = 100;
    const auto edit =
        engine::signature_placement_op(picture, 3, turned_page(0), {10, 20}, true, "Ann");
    ASSERT_TRUE(edit);
    const auto& batch = std::get<engine::EditOp::Batch>(edit->data);
    EXPECT_EQ(batch.name, "Add initials");
    ASSERT_EQ(batch.operations.size(), 1u);
    const auto& stamp = std::get<engine::EditOp::AddStamp>(batch.operations[0].data);
    EXPECT_EQ(stamp.label, "Initials");
    EXPECT_EQ(stamp.picture.name, "signature.png");
    EXPECT_EQ(stamp.page, 3u);
    EXPECT_EQ(stamp.author, "Ann");
    // The factors are 150/600 = 0.25 and 24/100 = 0.24. The smaller one wins, which gives 144 x
    // 24.
    EXPECT_NEAR(stamp.corner_b.x - stamp.corner_a.x, 144, 1e-9);
    EXPECT_NEAR(stamp.corner_b.y - stamp.corner_a.y, 24, 1e-9);
    EXPECT_FALSE(engine::signature_placement_op(signature_image::Picture{}, 3, turned_page(0),
                                                {10, 20}, true, ""));
}

}  // namespace
}  // namespace folionix::ui::canvas

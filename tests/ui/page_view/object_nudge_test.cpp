/*
 * Checks how a small step turns into an edit that moves the selection. nudge_delta turns a step as
 * seen on the screen into one along the page's own axes, and nudge_edit applies such a delta to
 * whatever CanvasTools holds selected: a group of objects or a single image. After a group move,
 * reselect_moved has to find the same objects in the re-read list.
 */
#include <gtest/gtest.h>

#include <variant>

#include "ui/canvas/tools/object_nudge.hpp"

namespace folionix::ui::canvas {
namespace {

SelectedObject nudge_object(ObjectKind kind, std::uint64_t index, geom::Rect rect) {
    SelectedObject o;
    o.kind = kind;
    o.index = index;
    o.rect = rect;
    return o;
}

TEST(ObjectNudge, ThePagesOwnTurnIsUndoneAndAPageOfNoSizeGivesNothing) {
    // A landscape-shown page whose /Rotate is 90: the shown right is the page's upwards.
    PageGeometry turned;
    // The unrotated page is 612 x 792, so its shown width and height are the swapped pair.
    turned.x1 = 612;
    turned.y1 = 792;
    turned.width = 792;
    turned.height = 612;
    turned.rotation = 90;
    const LaidOutPage laid_out{{{0, 0}, {1584, 1224}}, 792, 612, 0};
    // The page is laid out at twice its size, yet a step of 10 gives 10 and not 5: the step counts
    // page points, not screen units.
    const auto right = nudge_delta(laid_out, turned, 10, 0);
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->x, 0, 1e-4);
    EXPECT_NEAR(right->y, 10, 1e-4);

    // A page without extent has no scale to derive a delta from, so the result is empty.
    const LaidOutPage empty{{{0, 0}, {0, 0}}, 0, 0, 0};
    EXPECT_FALSE(nudge_delta(empty, PageGeometry{}, 1, 0));
}

TEST(ObjectNudge, SeveralObjectsMoveTogetherAndStaySelected) {
    CanvasTools tools;
    tools.objects.page = 2;
    tools.objects.objects = {nudge_object(ObjectKind::Paragraph, 0, {100, 100, 300, 200}),
                             nudge_object(ObjectKind::AddedItem, 1, {400, 400, 450, 450})};
    const auto edit = nudge_edit(tools, {10, -1});
    ASSERT_TRUE(edit);
    const auto& move = std::get<engine::EditOp::MoveObjects>(edit->data);
    EXPECT_EQ(move.page, 2u);
    // A key is the index followed by the kind's number: paragraph 0 becomes {0, 1} and added item
    // 1 becomes {1, 0}.
    EXPECT_EQ(move.objects, (std::vector<engine::ObjectKey>{{0, 1}, {1, 0}}));
    EXPECT_DOUBLE_EQ(move.dx, 10);
    EXPECT_DOUBLE_EQ(move.dy, -1);

    // The edit layer lays the paragraph out again and numbers it after another one.
    const std::vector<SelectedObject> after{
        nudge_object(ObjectKind::Paragraph, 0, {20, 20, 60, 60}),
        nudge_object(ObjectKind::Paragraph, 1, {110.5, 99, 310, 199.5}),
        nudge_object(ObjectKind::AddedItem, 1, {410, 399, 460, 449})};
    // reselect_moved is given no delta, so it relies on what nudge_edit left in the selection. The
    // copy keeps that state for the second call below.
    ObjectSelection again = tools.objects;
    again.reselect_moved(after);
    ASSERT_EQ(again.objects.size(), 2u);
    // The paragraph is expected at (110, 99, 310, 199) and found half a point off at two edges.
    // That still counts as the same object, and the selection takes over its new index and
    // rectangle.
    EXPECT_EQ(again.objects[0].index, 1u);
    EXPECT_EQ(again.objects[0].rect, (geom::Rect{110.5, 99, 310, 199.5}));
    EXPECT_EQ(again.page, 2u);
    EXPECT_FALSE(again.moved);

    // An object that is not where the move left it is not guessed at.
    tools.objects.reselect_moved(std::vector<SelectedObject>{after[0], after[2]});
    // Added item 1 is in the list at its expected place, but one lost object is enough to drop the
    // whole group and its page.
    EXPECT_TRUE(tools.objects.objects.empty());
    EXPECT_FALSE(tools.objects.page);
}

TEST(ObjectNudge, TheSelectedImageMovesByItsWholePlacement) {
    CanvasTools tools;
    tools.images.selection.mode = ImageMode::Selected;
    tools.images.selection.page = 1;
    tools.images.selection.image = 0;
    PageImages images;
    // The record holds two rectangles, and the move has to start from the second: 50 - 1 = 49 and
    // 50 + 10 = 60. The smaller first one would give 59 and 70.
    images.records.push_back({engine::Rect{60, 60, 90, 90}, engine::Rect{50, 50, 150, 100}});
    tools.images.pages[1] = images;
    const auto edit = nudge_edit(tools, {-1, 10});
    ASSERT_TRUE(edit);
    const auto& image = std::get<engine::EditOp::EditImage>(edit->data);
    EXPECT_EQ(image.page, 1u);
    const auto& to = std::get<engine::ImageAction::Move>(image.action.action).to;
    EXPECT_EQ(to, (engine::Rect{49, 60, 149, 110}));

    // Not while the image is dragged or cropped.
    tools.images.selection.drag = ImageDrag::Move;
    EXPECT_FALSE(nudge_edit(tools, {1, 0}));
    tools.images.selection.drag = ImageDrag::None;
    tools.images.selection.mode = ImageMode::Cropping;
    EXPECT_FALSE(nudge_edit(tools, {1, 0}));
}

}  // namespace
}  // namespace folionix::ui::canvas

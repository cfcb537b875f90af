// Editing images in place: corner handles, resizing with the aspect ratio kept, the crop frame
// and its buttons, and the image context menu's entries and effects.
#include <gtest/gtest.h>

#include "ui/canvas/overlays/image_editing.hpp"

namespace folionix::ui::canvas {
namespace {

// 100 points wide and 50 high, with y growing downwards. The 2:1 shape makes a swapped width and
// height show up in the results below.
const ScreenRect kBox{{100, 100}, {200, 150}};

// Corners count row by row: 0 top left, 1 top right, 2 bottom left, 3 bottom right. The reach is
// below 8 points, so 7.9 grabs the corner and exactly 8 does not.
TEST(ImageEditingRules, CornersAreGrabbedWithinReach) {
    EXPECT_EQ(corner_at(kBox, {107.9f, 100}), std::optional<std::size_t>{0});
    EXPECT_EQ(corner_at(kBox, {108, 100}), std::nullopt);
    EXPECT_EQ(corner_at(kBox, {200, 150}), std::optional<std::size_t>{3});
    EXPECT_EQ(opposite_corner(kBox, 1), (ScreenPoint{100, 150}));
}

TEST(ImageEditingRules, ResizingKeepsTheAspectAndAFloor) {
    // Bottom-right corner dragged 50 points right: twice as wide, twice as high.
    const ScreenRect grown = resized_box(kBox, {200, 150}, {100, 100}, {300, 150});
    // The arguments after the box are the grabbed corner, the fixed corner and the pointer. The
    // pointer asks for a width of 200 / 100 = 2 times but a height of 50 / 50 = 1 times; the
    // factor 2 is applied to both sides, which keeps the aspect ratio.
    EXPECT_EQ(grown, (ScreenRect{{100, 100}, {300, 200}}));
    // Dragged far past the fixed corner: 5 % of the size at the start, from the fixed corner.
    const ScreenRect floor = resized_box(kBox, {200, 150}, {100, 100}, {-500, -500});
    EXPECT_NEAR(floor.width(), 5, 1e-4);
    EXPECT_NEAR(floor.height(), 2.5, 1e-4);
    // The floor also keeps the box from flipping over to the other side of the fixed corner, which
    // stays exactly where it was.
    EXPECT_EQ(floor.min, (ScreenPoint{100, 100}));
    // The whole placement follows the visible box.
    const ScreenRect placed = carried_placement({{90, 100}, {200, 160}}, kBox, grown);
    // The placement reaches 10 points left of the visible box and 10 below it. Doubling about
    // (100, 100) doubles both margins: the left edge goes to 100 - 20 = 80 and the bottom to 200 +
    // 20 = 220.
    EXPECT_EQ(placed, (ScreenRect{{80, 100}, {300, 220}}));
}

TEST(ImageEditingRules, CropHandlesStayInsideTheImage) {
    // Handles 0 to 3 are the corners, 4 the top edge, 7 the left edge and 8 the inside, which
    // moves the whole crop. A point outside the box and out of reach of its edges gives no handle.
    EXPECT_EQ(crop_handle_at(kBox, {150, 101}), std::optional<std::size_t>{4});
    EXPECT_EQ(crop_handle_at(kBox, {150, 125}), std::optional<std::size_t>{8});
    EXPECT_EQ(crop_handle_at(kBox, {250, 125}), std::nullopt);
    // Dragging the left edge past the right one leaves 6 points.
    EXPECT_EQ(dragged_crop(kBox, kBox, 7, {500, 0}), (ScreenRect{{194, 100}, {200, 150}}));
    // A corner cannot leave the box.
    EXPECT_EQ(dragged_crop(kBox, kBox, 0, {-50, -50}), kBox);
    // Moving the crop keeps its size and stops at the box.
    const ScreenRect small{{120, 110}, {140, 130}};
    // The last argument is the pointer's way, not its position. The 20 x 20 crop would land at
    // (220, 210); its start is held to 200 - 20 = 180 and 150 - 20 = 130, so the size survives.
    EXPECT_EQ(dragged_crop(small, kBox, 8, {100, 100}), (ScreenRect{{180, 130}, {200, 150}}));
    // A box smaller than 6 points is its own minimum.
    const ScreenRect tiny{{10, 10}, {14, 13}};
    // The box is 4 x 3 points. Insisting on 6 points here would push the crop out of its own box.
    EXPECT_EQ(dragged_crop(tiny, tiny, 3, {-10, -10}), tiny);
}

TEST(ImageEditingRules, CropButtonsAndAcceptance) {
    const CropButtons below = crop_buttons(kBox, 800, 40, 30);
    // The row starts 6 points under the box and is 22 high. Done is 30 + 20 = 50 wide and ends at
    // the box's right edge; Cancel is 40 + 20 = 60 wide, 6 points to its left.
    EXPECT_EQ(below.done, (ScreenRect{{150, 156}, {200, 178}}));
    EXPECT_EQ(below.cancel, (ScreenRect{{84, 156}, {144, 178}}));
    // With the limit at 180 the row moves above the box, to 100 - 6 - 22 = 72, although below it
    // would end at 178.
    EXPECT_EQ(crop_buttons(kBox, 180, 40, 30).done.min.y, 72);

    ImageSelection selection;
    selection.page = 2;
    selection.image = 1;
    selection.crop = engine::Rect{1, 2, 3, 4};
    // A crop that covers the whole visible box changes nothing, so no edit is made.
    EXPECT_FALSE(accepted_crop(selection, kBox, kBox));
    const auto crop = accepted_crop(selection, {{110, 100}, {200, 150}}, kBox);
    ASSERT_TRUE(crop);
    const auto& edit = std::get<engine::EditOp::EditImage>(crop->data);
    EXPECT_EQ(std::tie(edit.page, edit.image), std::make_tuple(2u, 1u));
    // The two screen boxes decide whether there is an edit; the rectangle written is the
    // selection's crop in page units. The values 1, 2, 3, 4 match neither box, so a mix-up would
    // show.
    EXPECT_EQ(std::get<engine::ImageAction::Crop>(edit.action.action).to, selection.crop);
}

TEST(ImageEditingRules, ContextMenuEntriesFollowTheImage) {
    // The visible box comes first, then the full placement. The first image is uncropped, the
    // second shows its left half, and the third has no visible box and its flag set.
    const std::vector<ImageRecord> images = {
        {engine::Rect{0, 0, 10, 10}, engine::Rect{0, 0, 10, 10}, false},
        {engine::Rect{0, 0, 5, 10}, engine::Rect{0, 0, 10, 10}, false},
        {std::nullopt, engine::Rect{0, 0, 10, 10}, true},
    };
    // A row that is absent counts as disabled too, so the negative checks below do not prove that
    // the entry is listed.
    const auto enabled = [&](std::uint64_t image, ImageMenuEntry entry) {
        for (const ImageMenuRow& row : image_menu_rows(images, image))
            if (row.entry == entry)
                return row.enabled;
        return false;
    };
    EXPECT_FALSE(enabled(0, ImageMenuEntry::RemoveCrop));
    EXPECT_TRUE(enabled(1, ImageMenuEntry::RemoveCrop));
    EXPECT_FALSE(enabled(2, ImageMenuEntry::RemoveCrop));
    EXPECT_FALSE(enabled(2, ImageMenuEntry::Replace));
    EXPECT_FALSE(enabled(2, ImageMenuEntry::SaveAs));
    EXPECT_TRUE(enabled(2, ImageMenuEntry::Cut));
    EXPECT_EQ(image_menu_rows(images, 0).size(), 15u);

    // One selection runs through the choices below, so their order matters: Crop needs the mode
    // Selected, and the last check needs the mode None that Delete leaves behind.
    ImageSelection selection;
    selection.mode = ImageMode::Selected;
    choose_image_menu_entry(ImageMenuEntry::Crop, 0, 2, images, selection);
    EXPECT_EQ(selection.mode, ImageMode::Cropping);
    // Without a visible box the crop frame starts from the full placement.
    EXPECT_EQ(selection.crop, images[2].placement);

    const ImageMenuOutcome removed =
        choose_image_menu_entry(ImageMenuEntry::RemoveCrop, 0, 1, images, selection);
    ASSERT_TRUE(removed.edit);
    const auto& crop = std::get<engine::EditOp::EditImage>(removed.edit->data);
    // Removing a crop is itself a crop edit, widened to the full placement.
    EXPECT_EQ(std::get<engine::ImageAction::Crop>(crop.action.action).to, images[1].placement);

    const ImageMenuOutcome cut =
        choose_image_menu_entry(ImageMenuEntry::Cut, 3, 1, images, selection);
    // Cut comes back as a request of its own kind, unlike Delete, which returns an edit.
    ASSERT_TRUE(cut.request);
    EXPECT_EQ(cut.request->kind, ImageRequestKind::Cut);

    const ImageMenuOutcome deleted =
        choose_image_menu_entry(ImageMenuEntry::Delete, 0, 1, images, selection);
    EXPECT_EQ(selection.mode, ImageMode::None);
    ASSERT_TRUE(deleted.edit);

    // Cropping does not start once the selection is gone.
    choose_image_menu_entry(ImageMenuEntry::Crop, 0, 0, images, selection);
    EXPECT_EQ(selection.mode, ImageMode::None);
}

}  // namespace
}  // namespace folionix::ui::canvas

namespace folionix::ui::canvas {
namespace {

// A page of 1000 x 1000 units drawn at one point per unit, y flipped.
struct OverlayPage {
    std::vector<ImageRecord> images;
    // The callbacks convert between page units and screen points, and the last one accepts any
    // point, so hits depend on the boxes alone.
    ImageOverlayPage view() const {
        return ImageOverlayPage{
            0,
            ScreenRect{{0, 0}, {1000, 1000}},
            images,
            [](const engine::Rect& r) {
                // The upper page edge y1 becomes the smaller screen y: the page box 100, 800, 300,
                // 900 is drawn from (100, 100) to (300, 200).
                return ScreenRect{{float(r.x0), float(1000 - r.y1)},
                                  {float(r.x1), float(1000 - r.y0)}};
            },
            [](const ScreenRect& r) {
                // The exact inverse; taking y0 from max.y keeps y0 below y1 after the flip.
                return engine::Rect{r.min.x, 1000.0 - r.max.y, r.max.x, 1000.0 - r.min.y};
            },
            [](std::size_t, ScreenPoint) { return true; },
        };
    }
};

// A pointer resting over the canvas with no button used; tests add the click or drag flags for the
// frame they play.
CanvasInput pointer_at(ScreenPoint p) {
    CanvasInput in;
    in.pointer = p;
    in.hovered = true;
    return in;
}

// The pointer leads into the frame's own edit, so the frame must outlive it. It is null when the
// frame made no edit, and an edit of another kind makes std::get throw.
const engine::ImageAction* action_of(const ImageOverlayFrame& frame) {
    if (!frame.edit)
        return nullptr;
    return &std::get<engine::EditOp::EditImage>(frame.edit->data).action;
}

TEST(ImageOverlayStep, ClickSelectsTheTopmostVisibleImage) {
    OverlayPage page{{{engine::Rect{100, 800, 300, 900}, engine::Rect{100, 800, 300, 900}},
                      {engine::Rect{200, 800, 400, 900}, engine::Rect{200, 800, 400, 900}},
                      {std::nullopt, engine::Rect{0, 0, 1000, 1000}}}};
    ImageSelection selection;
    CanvasInput in = pointer_at({250, 150});
    in.clicked = true;
    const ImageOverlayFrame frame =
        image_overlay_step(selection, page.view(), in, {}, true, 40, 30);
    EXPECT_TRUE(frame.took_pointer);
    EXPECT_EQ(selection.mode, ImageMode::Selected);
    // x = 250 lies in both boxes, 100 to 300 and 200 to 400; the later image in the list is on
    // top.
    EXPECT_EQ(selection.image, 1u);
    // The image without a visible box is neither outlined nor picked.
    ImageSelection none;
    CanvasInput elsewhere = pointer_at({700, 700});
    elsewhere.clicked = true;
    EXPECT_FALSE(image_overlay_step(none, page.view(), elsewhere, {}, true, 40, 30).took_pointer);
    EXPECT_EQ(none.mode, ImageMode::None);
}

TEST(ImageOverlayStep, DragsMoveOrResizeAndLeaveOneEdit) {
    OverlayPage page{{{engine::Rect{100, 800, 300, 900}, engine::Rect{100, 800, 300, 900}}}};
    // Plays a drag as two frames, press and release, with no movement frame between them. The edit
    // must therefore use the pointer position of the release frame itself.
    const auto drag = [&](ScreenPoint from, ScreenPoint to) {
        ImageSelection s;
        s.mode = ImageMode::Selected;
        CanvasInput start = pointer_at(from);
        start.drag_started = true;
        start.press_origin = from;
        start.primary_down = true;
        image_overlay_step(s, page.view(), start, {}, true, 40, 30);
        CanvasInput end = pointer_at(to);
        end.drag_stopped = true;
        // The pair binds s by reference and copies it in its constructor, after the step has run,
        // so the returned selection is the one left by the release.
        return std::pair{s, image_overlay_step(s, page.view(), end, {}, true, 40, 30)};
    };
    // The body moves the image by the pointer's way (y flips into page units).
    auto [moved, move_frame] = drag({200, 150}, {250, 140});
    ASSERT_TRUE(action_of(move_frame));
    EXPECT_EQ(std::get<engine::ImageAction::Move>(action_of(move_frame)->action).to,
              (engine::Rect{150, 810, 350, 910}));
    EXPECT_EQ(moved.drag, ImageDrag::None);
    // 7.9 points from the bottom-right corner resizes, keeping the top-left corner.
    auto [resized, resize_frame] = drag({292.1f, 200}, {392.1f, 200});
    ASSERT_TRUE(action_of(resize_frame));
    // The way of 100 points is added to the corner at 300, not to the pointer's 292.1: the width
    // goes from 200 to 300, and the height follows by the same 1.5, from 100 to 150.
    const engine::Rect to = std::get<engine::ImageAction::Move>(action_of(resize_frame)->action).to;
    EXPECT_NEAR(to.x1 - to.x0, 300, 1e-3);
    EXPECT_NEAR(to.y1 - to.y0, 150, 1e-3);
    // y1 is the top edge in page units, so this checks that the opposite corner stayed in place.
    EXPECT_NEAR(to.y1, 900, 1e-3);
    // Ending where it began writes nothing.
    EXPECT_FALSE(drag({200, 150}, {200, 150}).second.edit);
}

TEST(ImageOverlayStep, DeleteAndCropKeys) {
    OverlayPage page{{{engine::Rect{100, 800, 300, 900}, engine::Rect{100, 800, 300, 900}}}};
    ImageSelection s;
    s.mode = ImageMode::Selected;
    // The fourth key flag holds Delete back. The selection must survive this call, since the next
    // one deletes the same image.
    EXPECT_FALSE(
        image_overlay_step(s, page.view(), {}, {true, false, false, true}, true, 40, 30).edit);
    const ImageOverlayFrame deleted =
        image_overlay_step(s, page.view(), {}, {true, false, false, false}, true, 40, 30);
    ASSERT_TRUE(action_of(deleted));
    EXPECT_TRUE(std::holds_alternative<engine::ImageAction::Delete>(action_of(deleted)->action));
    EXPECT_EQ(s.mode, ImageMode::None);

    // Enter accepts a smaller crop; a crop over the whole image only ends cropping.
    ImageSelection crop;
    crop.mode = ImageMode::Cropping;
    crop.crop = engine::Rect{150, 800, 300, 900};
    const ImageOverlayFrame accepted =
        image_overlay_step(crop, page.view(), {}, {false, true, false, false}, true, 40, 30);
    ASSERT_TRUE(action_of(accepted));
    EXPECT_EQ(std::get<engine::ImageAction::Crop>(action_of(accepted)->action).to, crop.crop);
    EXPECT_EQ(crop.mode, ImageMode::Selected);
    crop.mode = ImageMode::Cropping;
    crop.crop = engine::Rect{100, 800, 300, 900};
    EXPECT_FALSE(
        image_overlay_step(crop, page.view(), {}, {false, true, false, false}, true, 40, 30).edit);
    // The crop keys leave the cropping mode, so it is set again before the third flag is tried.
    crop.mode = ImageMode::Cropping;
    image_overlay_step(crop, page.view(), {}, {false, false, true, false}, true, 40, 30);
    EXPECT_EQ(crop.mode, ImageMode::Selected);
}

TEST(ImageOverlayStep, ManyImagesOutlineOnlySelectedAndHovered) {
    OverlayPage page;
    // Unit squares side by side along the page's bottom edge. The pointer at (10.5, 999.5) is over
    // square 10.
    for (int i = 0; i < 251; ++i)
        page.images.push_back({engine::Rect{double(i), 0, double(i) + 1, 1},
                               engine::Rect{double(i), 0, double(i) + 1, 1}});
    ImageSelection s;
    const ImageOverlayFrame frame =
        image_overlay_step(s, page.view(), pointer_at({10.5f, 999.5f}), {}, true, 40, 30);
    const auto outlines = std::count_if(
        frame.shapes.begin(), frame.shapes.end(),
        [](const ImageShape& shape) { return shape.kind == ImageShape::Kind::ThinOutline; });
    EXPECT_LE(outlines, 2);
    // One image fewer reaches the limit: with 250, each image gets its outline even without a
    // pointer.
    page.images.pop_back();
    const ImageOverlayFrame all = image_overlay_step(s, page.view(), {}, {}, true, 40, 30);
    EXPECT_EQ(all.shapes.size(), 250u);
}

}  // namespace
}  // namespace folionix::ui::canvas

#include <gtest/gtest.h>

#include "ui/fill_sign/photo_crop.hpp"

namespace folionix::ui::fill_sign {
namespace {

using Frame = canvas::ScanFrame;
using Kind = CropGesture::Kind;

TEST(PhotoCrop, PressesPickCornersMovesOrNewFramesAndDragsStayInThePhoto) {
    // A 400 x 300 photo shown at half size from (10, 20); the frame is 100..200 x 50..150.
    const CropView view{10, 20, 0.5f, 400, 300};
    const Frame frame{100, 50, 100, 100};

    // Inside: a move keeps the size and stops at the photo's edge.
    const CropGesture move = start_crop_drag(view, frame, 10 + 75, 20 + 50);
    EXPECT_EQ(move.kind, Kind::Move);
    EXPECT_EQ(continue_crop_drag(view, move, frame, 10 + 95, 20 + 60), (Frame{140, 70, 100, 100}));
    EXPECT_EQ(continue_crop_drag(view, move, frame, 10 + 400, 20 + 400),
              (Frame{300, 200, 100, 100}));

    // Near the bottom-right corner: a resize from the top-left one.
    const CropGesture corner = start_crop_drag(view, frame, 10 + 100 + 3, 20 + 75 + 3);
    EXPECT_EQ(corner.kind, Kind::Resize);
    EXPECT_EQ(continue_crop_drag(view, corner, frame, 10 + 125, 20 + 100),
              (Frame{100, 50, 150, 150}));

    // Outside: a new frame from the press point, at least 12 points (24 pixels at k = 0.5).
    const CropGesture fresh = start_crop_drag(view, frame, 10 + 150, 20 + 10);
    EXPECT_EQ(fresh.kind, Kind::Resize);
    EXPECT_EQ(continue_crop_drag(view, fresh, frame, 10 + 153, 20 + 11), (Frame{300, 20, 24, 24}));

    // A tiny frame: a press within reach of two corners takes the top-left one (resize from
    // the bottom-right).
    const Frame tiny{100, 100, 4, 4};
    const CropGesture both = start_crop_drag(view, tiny, 10 + 51, 20 + 51);
    EXPECT_EQ(both.kind, Kind::Resize);
    EXPECT_FLOAT_EQ(both.anchor_x, 104);
    EXPECT_FLOAT_EQ(both.anchor_y, 104);
}

TEST(PhotoCrop, PointerShowsWhatAPressWouldDo) {
    // The frame 100..200 x 50..150 of a photo shown at half size from (10, 20): on screen it
    // spans 60..110 x 45..95.
    const CropView view{10, 20, 0.5f, 400, 300};
    using Shape = canvas::PointerShape;
    struct Case {
        canvas::ScanFrame frame;
        float x, y;
        Shape shape;
    };
    const Case cases[] = {
        {{100, 50, 100, 100}, 62, 47, Shape::ResizeNwse},   // top-left
        {{100, 50, 100, 100}, 117, 95, Shape::ResizeNwse},  // bottom-right, 7 points out
        {{100, 50, 100, 100}, 110, 45, Shape::ResizeNesw},  // top-right
        {{100, 50, 100, 100}, 58, 97, Shape::ResizeNesw},   // bottom-left
        {{100, 50, 100, 100}, 85, 70, Shape::Grab},
        {{100, 50, 100, 100}, 130, 70, Shape::Crosshair},
        // Off the photo's left edge beside a frame touching it: not inside, though a press
        // there would clamp onto the frame.
        {{0, 100, 100, 100}, 2, 100, Shape::Crosshair},
        // Within reach of all four corners of a tiny frame: the top-left one is tried first.
        {{100, 100, 4, 4}, 61, 71, Shape::ResizeNwse},
        // Within reach of the top-right and bottom-right corners of a flat frame (60..90 x
        // 45..53): the top-left and bottom-right pair is tried before the other diagonal.
        {{100, 50, 60, 16}, 92, 49, Shape::ResizeNwse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crop_pointer_shape(view, c.frame, c.x, c.y), c.shape) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace folionix::ui::fill_sign

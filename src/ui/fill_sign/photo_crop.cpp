/*
 * Turns presses and pointer moves on a displayed photo into a crop frame in whole photo pixels.
 * start_crop_drag() decides once, at the press, between moving and resizing and stores an anchor;
 * continue_crop_drag() then works out the frame from that anchor for each pointer position.
 * crop_pointer_shape() does a similar hit test for hovering. Pointer positions are in screen
 * points and frames in photo pixels, with CropView converting between them, so its scale must not
 * be zero.
 */
#include "ui/fill_sign/photo_crop.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace folionix::ui::fill_sign {

namespace {

// Measured on screen, so a corner is equally easy to grab however far the photo is scaled down.
constexpr float corner_reach = 10;  // points
constexpr float least_side = 12;    // points

struct PhotoPoint {
    float x, y;
};

// Clamps to the photo, both far edges included: on a photo 800 pixels wide shown at left 20 and
// scale 0.5, a pointer at x = 500 gives 960 and is held to 800.
PhotoPoint to_photo(const CropView& view, float px, float py) {
    return {std::clamp((px - view.left) / view.scale, 0.0f, static_cast<float>(view.photo_width)),
            std::clamp((py - view.top) / view.scale, 0.0f, static_cast<float>(view.photo_height))};
}

// The frame's corners with the one opposite each, in the order a press or the pointer tries
// them: top-left, top-right, bottom-left, bottom-right.
std::array<std::array<float, 4>, 4> corners_of(canvas::ScanFrame frame) {
    // A frame at (10, 20) of 100 by 50 has its top-left entry as {10, 20, 110, 70}: the corner
    // first, then its opposite.
    const float x0 = frame.x, y0 = frame.y;
    const float x1 = x0 + frame.width, y1 = y0 + frame.height;
    return {{{x0, y0, x1, y1}, {x1, y0, x0, y1}, {x0, y1, x1, y0}, {x1, y1, x0, y0}}};
}

// The first corner within reach of the pointer, by its place in corners_of().
std::optional<std::size_t> corner_in_reach(const CropView& view, canvas::ScanFrame frame,
                                           float px, float py) {
    const auto corners = corners_of(frame);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float sx = view.left + corners[i][0] * view.scale;
        const float sy = view.top + corners[i][1] * view.scale;
        if (std::hypot(px - sx, py - sy) <= corner_reach)
            return i;
    }
    return std::nullopt;
}

bool inside(canvas::ScanFrame frame, PhotoPoint q) {
    return q.x >= frame.x && q.x <= frame.x + frame.width && q.y >= frame.y &&
           q.y <= frame.y + frame.height;
}

}  // namespace

CropGesture start_crop_drag(const CropView& view, canvas::ScanFrame frame, float px, float py) {
    if (const auto corner = corner_in_reach(view, frame, px, py)) {
        const auto corner_pair = corners_of(frame)[*corner];
        const float ox = corner_pair[2], oy = corner_pair[3];
        // The round trip through the screen applies to_photo()'s clamp, so the fixed corner lies
        // within the photo even if the frame reaches past it.
        const PhotoPoint opposite =
            to_photo(view, view.left + ox * view.scale, view.top + oy * view.scale);
        return {CropGesture::Kind::Resize, opposite.x, opposite.y};
    }
    const PhotoPoint q = to_photo(view, px, py);
    if (inside(frame, q))
        return {CropGesture::Kind::Move, q.x - frame.x, q.y - frame.y};
    return {CropGesture::Kind::Resize, q.x, q.y};
}

canvas::PointerShape crop_pointer_shape(const CropView& view, canvas::ScanFrame frame, float px,
                                        float py) {
    using canvas::PointerShape;
    // The shape names a diagonal: the top-left and bottom-right corners are tried before the
    // other two (a press still takes the corners in their own order).
    const auto corners = corners_of(frame);
    // In a small frame several corners can be within reach at once; this order then favours the
    // top-left to bottom-right diagonal.
    for (const std::size_t pair : {0u, 3u, 1u, 2u}) {
        const float sx = view.left + corners[pair][0] * view.scale;
        const float sy = view.top + corners[pair][1] * view.scale;
        if (std::hypot(px - sx, py - sy) <= corner_reach)
            return pair == 0 || pair == 3 ? PointerShape::ResizeNwse : PointerShape::ResizeNesw;
    }
    // Off the photo the clamped point could land on the frame's edge; the hand means "inside".
    const PhotoPoint q{(px - view.left) / view.scale, (py - view.top) / view.scale};
    return inside(frame, q) ? PointerShape::Grab : PointerShape::Crosshair;
}

canvas::ScanFrame continue_crop_drag(const CropView& view, const CropGesture& gesture,
                                     canvas::ScanFrame frame, float px, float py) {
    const PhotoPoint q = to_photo(view, px, py);
    const float photo_w = view.photo_width, photo_h = view.photo_height;
    float left, top, width, height;
    // The incoming frame plays no part in a resize. Taking the min and max of anchor and pointer
    // lets the pointer cross the anchor without the sides going negative.
    if (gesture.kind == CropGesture::Kind::Resize) {
        left = std::min(gesture.anchor_x, q.x);
        top = std::min(gesture.anchor_y, q.y);
        width = std::max(gesture.anchor_x, q.x) - left;
        height = std::max(gesture.anchor_y, q.y) - top;
    } else {
        width = frame.width;
        height = frame.height;
        // The inner max keeps the upper bound from falling below 0 when the frame is wider than
        // the photo; std::clamp is undefined for reversed bounds.
        left = std::clamp(q.x - gesture.anchor_x, 0.0f, std::max(photo_w - width, 0.0f));
        top = std::clamp(q.y - gesture.anchor_y, 0.0f, std::max(photo_h - height, 0.0f));
    }
    // The least side in photo pixels: 12 points at scale 0.5 are 24 pixels, while at scale 20 they
    // would be 0.6, so one pixel is the floor.
    const float least = std::max(least_side / view.scale, 1.0f);
    const auto side = [least](float span, float limit) {
        // The limit comes last and wins over the least side: a photo 8 pixels wide gives a frame 8
        // wide. A side that is enlarged grows right or down, as `left` and `top` are already set.
        return std::min(std::round(std::max(span, least)), limit);
    };
    const float w = side(width, photo_w), h = side(height, photo_h);
    // Position and size are rounded separately and could together overshoot the photo. With left
    // 10.5 and width 20.5 in a photo 31 wide, they round to 11 and 21, so x is pulled back to 10.
    const float x = std::min(std::round(left), photo_w - w);
    const float y = std::min(std::round(top), photo_h - h);
    return {static_cast<std::uint32_t>(std::max(x, 0.0f)),
            static_cast<std::uint32_t>(std::max(y, 0.0f)), static_cast<std::uint32_t>(w),
            static_cast<std::uint32_t>(h)};
}

}  // namespace folionix::ui::fill_sign

#include "ui/fill_sign/photo_crop.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace folionix::ui::fill_sign {

namespace {

constexpr float corner_reach = 10;  // points
constexpr float least_side = 12;    // points

struct PhotoPoint {
    float x, y;
};

PhotoPoint to_photo(const CropView& view, float px, float py) {
    return {std::clamp((px - view.left) / view.scale, 0.0f, static_cast<float>(view.photo_width)),
            std::clamp((py - view.top) / view.scale, 0.0f, static_cast<float>(view.photo_height))};
}

}  // namespace

CropGesture start_crop_drag(const CropView& view, canvas::ScanFrame frame, float px, float py) {
    const float x0 = frame.x, y0 = frame.y;
    const float x1 = x0 + frame.width, y1 = y0 + frame.height;
    // Each corner with the one opposite it, in the order they are tried.
    const std::array<std::array<float, 4>, 4> corners{
        {{x0, y0, x1, y1}, {x1, y0, x0, y1}, {x0, y1, x1, y0}, {x1, y1, x0, y0}}};
    for (const auto& [cx, cy, ox, oy] : corners) {
        const float sx = view.left + cx * view.scale, sy = view.top + cy * view.scale;
        if (std::hypot(px - sx, py - sy) <= corner_reach) {
            const PhotoPoint opposite =
                to_photo(view, view.left + ox * view.scale, view.top + oy * view.scale);
            return {CropGesture::Kind::Resize, opposite.x, opposite.y};
        }
    }
    const PhotoPoint q = to_photo(view, px, py);
    if (q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1)
        return {CropGesture::Kind::Move, q.x - x0, q.y - y0};
    return {CropGesture::Kind::Resize, q.x, q.y};
}

canvas::ScanFrame continue_crop_drag(const CropView& view, const CropGesture& gesture,
                                     canvas::ScanFrame frame, float px, float py) {
    const PhotoPoint q = to_photo(view, px, py);
    const float photo_w = view.photo_width, photo_h = view.photo_height;
    float left, top, width, height;
    if (gesture.kind == CropGesture::Kind::Resize) {
        left = std::min(gesture.anchor_x, q.x);
        top = std::min(gesture.anchor_y, q.y);
        width = std::max(gesture.anchor_x, q.x) - left;
        height = std::max(gesture.anchor_y, q.y) - top;
    } else {
        width = frame.width;
        height = frame.height;
        left = std::clamp(q.x - gesture.anchor_x, 0.0f, std::max(photo_w - width, 0.0f));
        top = std::clamp(q.y - gesture.anchor_y, 0.0f, std::max(photo_h - height, 0.0f));
    }
    const float least = std::max(least_side / view.scale, 1.0f);
    const auto side = [least](float span, float limit) {
        return std::min(std::round(std::max(span, least)), limit);
    };
    const float w = side(width, photo_w), h = side(height, photo_h);
    const float x = std::min(std::round(left), photo_w - w);
    const float y = std::min(std::round(top), photo_h - h);
    return {static_cast<std::uint32_t>(std::max(x, 0.0f)),
            static_cast<std::uint32_t>(std::max(y, 0.0f)), static_cast<std::uint32_t>(w),
            static_cast<std::uint32_t>(h)};
}

}  // namespace folionix::ui::fill_sign

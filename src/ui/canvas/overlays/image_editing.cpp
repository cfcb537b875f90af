#include "ui/canvas/overlays/image_editing.hpp"

#include <algorithm>
#include <cmath>

#include "i18n/lookup.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr float kMinCropSide = 6;
constexpr float kMinResizeScale = 0.05f;
constexpr float kButtonHeight = 22;
constexpr float kButtonPadding = 20;
constexpr float kButtonGap = 6;

float distance(ScreenPoint a, ScreenPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

float sign_of(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

ScreenPoint corner_of(const ScreenRect& box, std::size_t corner) {
    switch (corner) {
        case 0:
            return box.min;
        case 1:
            return {box.max.x, box.min.y};
        case 2:
            return {box.min.x, box.max.y};
        default:
            return box.max;
    }
}

ScreenPoint opposite_corner(const ScreenRect& box, std::size_t corner) {
    return corner_of(box, 3 - corner);
}

std::optional<std::size_t> corner_at(const ScreenRect& box, ScreenPoint p) {
    for (std::size_t corner = 0; corner < 4; ++corner) {
        if (distance(corner_of(box, corner), p) < kImageHandleReach)
            return corner;
    }
    return std::nullopt;
}

ScreenRect resized_box(const ScreenRect& box, ScreenPoint drag_start, ScreenPoint fixed,
                       ScreenPoint pointer) {
    const float w = std::max(box.width(), 1.0f), h = std::max(box.height(), 1.0f);
    const float sx = sign_of(drag_start.x - fixed.x), sy = sign_of(drag_start.y - fixed.y);
    const float gx = sx * (pointer.x - drag_start.x) / w;
    const float gy = sy * (pointer.y - drag_start.y) / h;
    const float growth = std::fabs(gx) > std::fabs(gy) ? gx : gy;
    const float k = std::max(1 + growth, kMinResizeScale);
    const ScreenPoint far{fixed.x + sx * k * w, fixed.y + sy * k * h};
    return {{std::min(fixed.x, far.x), std::min(fixed.y, far.y)},
            {std::max(fixed.x, far.x), std::max(fixed.y, far.y)}};
}

ScreenRect carried_placement(const ScreenRect& placement, const ScreenRect& from,
                             const ScreenRect& to) {
    const auto scale = [](float new_size, float old_size) {
        const float q = new_size / old_size;
        return old_size > 0.001f && std::isfinite(q) ? q : 1.0f;
    };
    const float kx = scale(to.width(), from.width()), ky = scale(to.height(), from.height());
    return {{(placement.min.x - from.min.x) * kx + to.min.x,
             (placement.min.y - from.min.y) * ky + to.min.y},
            {(placement.max.x - from.min.x) * kx + to.min.x,
             (placement.max.y - from.min.y) * ky + to.min.y}};
}

ScreenPoint crop_handle_position(const ScreenRect& crop, std::size_t handle) {
    const ScreenPoint mid = crop.centre();
    switch (handle) {
        case 4:
            return {mid.x, crop.min.y};
        case 5:
            return {crop.max.x, mid.y};
        case 6:
            return {mid.x, crop.max.y};
        case 7:
            return {crop.min.x, mid.y};
        default:
            return corner_of(crop, handle);
    }
}

std::optional<std::size_t> crop_handle_at(const ScreenRect& crop, ScreenPoint p) {
    for (std::size_t handle = 0; handle < 8; ++handle) {
        if (distance(crop_handle_position(crop, handle), p) < kImageHandleReach)
            return handle;
    }
    if (crop.contains(p))
        return 8;
    return std::nullopt;
}

ScreenRect limited_to(const ScreenRect& r, const ScreenRect& box) {
    return {{std::max(r.min.x, box.min.x), std::max(r.min.y, box.min.y)},
            {std::min(r.max.x, box.max.x), std::min(r.max.y, box.max.y)}};
}

ScreenRect dragged_crop(const ScreenRect& start, const ScreenRect& box, std::size_t handle,
                        ScreenPoint d) {
    float left = start.min.x, top = start.min.y, right = start.max.x, bottom = start.max.y;
    const bool moves_left = handle == 0 || handle == 2 || handle == 7;
    const bool moves_right = handle == 1 || handle == 3 || handle == 5;
    const bool moves_top = handle == 0 || handle == 1 || handle == 4;
    const bool moves_bottom = handle == 2 || handle == 3 || handle == 6;
    if (handle == 8) {
        // A move keeps the crop's size: the displacement stops at the box's edges.
        const float dx =
            std::clamp(d.x, box.min.x - left, std::max(box.max.x - right, box.min.x - left));
        const float dy =
            std::clamp(d.y, box.min.y - top, std::max(box.max.y - bottom, box.min.y - top));
        left += dx, right += dx, top += dy, bottom += dy;
    } else {
        left += moves_left ? d.x : 0;
        right += moves_right ? d.x : 0;
        top += moves_top ? d.y : 0;
        bottom += moves_bottom ? d.y : 0;
    }
    const float m = std::min(box.width(), kMinCropSide);
    const float n = std::min(box.height(), kMinCropSide);
    left = std::min(std::max(box.min.x, left), box.max.x - m);
    right = std::clamp(right, left + m, std::max(box.max.x, left + m));
    top = std::min(std::max(box.min.y, top), box.max.y - n);
    bottom = std::clamp(bottom, top + n, std::max(box.max.y, top + n));
    return {{left, top}, {right, bottom}};
}

CropButtons crop_buttons(const ScreenRect& crop, float page_bottom, float cancel_label_width,
                         float done_label_width) {
    const float top = crop.max.y + 30 < page_bottom ? crop.max.y + 6 : crop.min.y - 28;
    const float done_width = done_label_width + kButtonPadding;
    const float cancel_width = cancel_label_width + kButtonPadding;
    const ScreenRect done{{crop.max.x - done_width, top}, {crop.max.x, top + kButtonHeight}};
    const float cancel_right = done.min.x - kButtonGap;
    const ScreenRect cancel{{cancel_right - cancel_width, top},
                            {cancel_right, top + kButtonHeight}};
    return {cancel, done};
}

engine::EditOp image_edit(engine::ImageAction action, std::uint64_t page, std::uint64_t image) {
    return engine::EditOp{engine::EditOp::EditImage{std::move(action), page, image}};
}

std::optional<engine::EditOp> accepted_crop(const ImageSelection& selection,
                                            const ScreenRect& limited_crop, const ScreenRect& box) {
    if (limited_crop == box)
        return std::nullopt;
    return image_edit(engine::ImageAction{engine::ImageAction::Crop{selection.crop}},
                      selection.page, selection.image);
}

std::vector<ImageMenuRow> image_menu_rows(const std::vector<ImageRecord>& images,
                                          std::uint64_t image) {
    const bool valid = image < images.size();
    const ImageRecord* record = valid ? &images[image] : nullptr;
    bool cropped = false;
    if (record && record->visible) {
        const engine::Rect& v = *record->visible;
        const engine::Rect& p = record->placement;
        cropped = std::fabs(v.x0 - p.x0) > 0.01 || std::fabs(v.y0 - p.y0) > 0.01 ||
                  std::fabs(v.x1 - p.x1) > 0.01 || std::fabs(v.y1 - p.y1) > 0.01;
    }
    const bool raster = record && !record->artwork;
    return {
        {ImageMenuEntry::RotateClockwise, std::string(i18n::tr("Rotate Clockwise"))},
        {ImageMenuEntry::RotateCounterclockwise, std::string(i18n::tr("Rotate Counterclockwise"))},
        {ImageMenuEntry::FlipHorizontal, std::string(i18n::tr("Flip Horizontal"))},
        {ImageMenuEntry::FlipVertical, std::string(i18n::tr("Flip Vertical"))},
        {ImageMenuEntry::Crop, std::string(i18n::tr("Crop Image"))},
        {ImageMenuEntry::RemoveCrop, std::string(i18n::tr("Remove Crop")), cropped},
        {ImageMenuEntry::Replace, std::string(i18n::tr("Replace Image\u2026")), raster},
        {ImageMenuEntry::SaveAs, std::string(i18n::tr("Save Image As\u2026")), raster},
        {ImageMenuEntry::Cut, std::string(i18n::tr("Cut Image"))},
        {ImageMenuEntry::Copy, std::string(i18n::tr("Copy Image"))},
        {ImageMenuEntry::CopyOriginal, std::string(i18n::tr("Copy Image in Original Format"))},
        {ImageMenuEntry::Redact, std::string(i18n::tr("Redact Image")), true, true},
        {ImageMenuEntry::CreateLink, std::string(i18n::tr("Create Link\u2026"))},
        {ImageMenuEntry::RecognizeText, std::string(i18n::tr("Recognize Text\u2026"))},
        {ImageMenuEntry::Delete, std::string(i18n::tr("Delete")), true, true},
    };
}

ImageMenuOutcome choose_image_menu_entry(ImageMenuEntry entry, std::uint64_t page,
                                         std::uint64_t image,
                                         const std::vector<ImageRecord>& images,
                                         ImageSelection& selection) {
    using engine::ImageAction;
    const auto edit = [&](ImageAction action) {
        return ImageMenuOutcome{image_edit(std::move(action), page, image), std::nullopt};
    };
    const auto request = [&](ImageRequestKind kind) {
        return ImageMenuOutcome{std::nullopt, ImageRequest{kind, page, image}};
    };
    switch (entry) {
        case ImageMenuEntry::RotateClockwise:
            return edit(ImageAction{ImageAction::Rotate{90}});
        case ImageMenuEntry::RotateCounterclockwise:
            return edit(ImageAction{ImageAction::Rotate{270}});
        case ImageMenuEntry::FlipHorizontal:
            return edit(ImageAction{ImageAction::Flip{1}});
        case ImageMenuEntry::FlipVertical:
            return edit(ImageAction{ImageAction::Flip{0}});
        case ImageMenuEntry::Crop:
            if (image < images.size() && selection.mode != ImageMode::None) {
                selection.mode = ImageMode::Cropping;
                selection.crop = images[image].visible.value_or(images[image].placement);
            }
            return {};
        case ImageMenuEntry::RemoveCrop:
            if (image >= images.size())
                return {};
            return edit(ImageAction{ImageAction::Crop{images[image].placement}});
        case ImageMenuEntry::Replace:
            return request(ImageRequestKind::Replace);
        case ImageMenuEntry::SaveAs:
            return request(ImageRequestKind::SaveAs);
        case ImageMenuEntry::Cut:
            return request(ImageRequestKind::Cut);
        case ImageMenuEntry::Copy:
            return request(ImageRequestKind::Copy);
        case ImageMenuEntry::CopyOriginal:
            return request(ImageRequestKind::CopyOriginal);
        case ImageMenuEntry::Redact:
            return request(ImageRequestKind::Redact);
        case ImageMenuEntry::CreateLink:
            return request(ImageRequestKind::CreateLink);
        case ImageMenuEntry::RecognizeText:
            return request(ImageRequestKind::RecognizeText);
        case ImageMenuEntry::Delete:
            selection.mode = ImageMode::None;
            return edit(ImageAction{ImageAction::Delete{}});
    }
    return {};
}

}  // namespace folionix::ui::canvas

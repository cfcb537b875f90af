#include <algorithm>

#include "base/gcc_uninitialized.hpp"
#include "ui/canvas/overlays/image_editing.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr float kCornerHandleHalf = 4;
constexpr float kCropHandleHalf = 4;

bool has_area(const ScreenRect& r) {
    return r.max.x > r.min.x && r.max.y > r.min.y;
}

ScreenRect square_at(ScreenPoint c, float half) {
    return {{c.x - half, c.y - half}, {c.x + half, c.y + half}};
}

PointerShape corner_cursor(std::size_t corner) {
    return corner == 0 || corner == 3 ? PointerShape::ResizeNwse : PointerShape::ResizeNesw;
}

PointerShape crop_handle_cursor(std::size_t handle) {
    if (handle < 4)
        return corner_cursor(handle);
    if (handle == 4 || handle == 6)
        return PointerShape::ResizeVertical;
    return handle < 8 ? PointerShape::ResizeHorizontal : PointerShape::Move;
}

void add_corner_handles(ImageOverlayFrame& frame, const ScreenRect& box) {
    for (std::size_t corner = 0; corner < 4; ++corner)
        frame.shapes.push_back(
            {ImageShape::Kind::Handle, square_at(corner_of(box, corner), kCornerHandleHalf)});
}

// The topmost image under the point: later drawings lie over earlier ones.
std::optional<std::size_t> image_under(const ImageOverlayPage& page,
                                       const std::vector<ScreenRect>& boxes, ScreenPoint p) {
    for (std::size_t i = boxes.size(); i-- > 0;) {
        if (boxes[i].contains(p) && page.hits(i, p))
            return i;
    }
    return std::nullopt;
}

void crop_step(ImageSelection& s, const ImageOverlayPage& page, const ScreenRect& box,
               const CanvasInput& in, const ImageOverlayKeys& keys, bool interactive,
               float cancel_width, float done_width, ImageOverlayFrame& frame) {
    frame.took_pointer = true;
    if (interactive && in.drag_started && in.press_origin) {
        const ScreenRect crop = limited_to(page.to_screen(s.crop), box);
        if (const auto handle = crop_handle_at(crop, *in.press_origin)) {
            s.mode = ImageMode::CroppingHandleDrag;
            s.handle = *handle;
            s.handle_start = *in.press_origin;
            s.crop_at_start = s.crop;
        }
    }
    if (s.mode == ImageMode::CroppingHandleDrag && in.pointer) {
        const ScreenPoint d{in.pointer->x - s.handle_start.x, in.pointer->y - s.handle_start.y};
        const ScreenRect start = limited_to(page.to_screen(s.crop_at_start), box);
        s.crop = page.to_page(dragged_crop(start, box, s.handle, d));
        if (in.drag_stopped || !in.primary_down)
            s.mode = ImageMode::Cropping;
    }

    const ScreenRect crop = limited_to(page.to_screen(s.crop), box);
    const auto darken = [&](ScreenRect r) {
        r = limited_to(r, page.page_rect);
        if (has_area(r))
            frame.shapes.push_back({ImageShape::Kind::Darkened, r});
    };
    if (crop.min.y > box.min.y)
        darken({{box.min.x, box.min.y}, {box.max.x, crop.min.y}});
    if (box.max.y > crop.max.y)
        darken({{box.min.x, crop.max.y}, {box.max.x, box.max.y}});
    if (crop.min.x > box.min.x && crop.max.y > crop.min.y)
        darken({{box.min.x, crop.min.y}, {crop.min.x, crop.max.y}});
    if (box.max.x > crop.max.x && crop.max.y > crop.min.y)
        darken({{crop.max.x, crop.min.y}, {box.max.x, crop.max.y}});
    frame.shapes.push_back({ImageShape::Kind::Frame, crop});
    for (std::size_t handle = 0; handle < 8; ++handle)
        frame.shapes.push_back({ImageShape::Kind::Handle,
                                square_at(crop_handle_position(crop, handle), kCropHandleHalf)});
    const CropButtons buttons = crop_buttons(crop, page.page_rect.max.y, cancel_width, done_width);
    frame.shapes.push_back({ImageShape::Kind::CancelButton, buttons.cancel});
    frame.shapes.push_back({ImageShape::Kind::DoneButton, buttons.done});

    if (in.pointer) {
        const auto handle = crop_handle_at(crop, *in.pointer);
        if (handle && *handle < 8)
            frame.cursor = crop_handle_cursor(*handle);
        else if (buttons.done.contains(*in.pointer) || buttons.cancel.contains(*in.pointer))
            frame.cursor = PointerShape::PointingHand;
        else if (crop.contains(*in.pointer))
            frame.cursor = PointerShape::Move;
        else
            frame.cursor = PointerShape::Default;
    }
    if (!interactive)
        return;
    const auto clicked_in = [&](const ScreenRect& r) {
        return in.any_click() && in.pointer && r.contains(*in.pointer);
    };
    if (clicked_in(buttons.done) || (keys.enter_pressed && !keys.text_focus)) {
        s.mode = ImageMode::Selected;
        frame.edit = accepted_crop(s, crop, box);
    } else if (clicked_in(buttons.cancel) || (keys.escape_pressed && !keys.text_focus)) {
        s.mode = ImageMode::Selected;
    }
}

}  // namespace

ImageOverlayFrame image_overlay_step(ImageSelection& s, const ImageOverlayPage& page,
                                     const CanvasInput& in, const ImageOverlayKeys& keys,
                                     bool interactive, float cancel_width, float done_width) {
    ImageOverlayFrame frame;
    const std::vector<ImageRecord>& images = page.images;
    std::vector<ScreenRect> boxes;
    boxes.reserve(images.size());
    for (const ImageRecord& image : images)
        boxes.push_back(image.visible ? page.to_screen(*image.visible) : ScreenRect::nothing());

    const bool shown = s.shows(page.page, images.size());
    const bool moving = s.drag != ImageDrag::None;
    const std::optional<std::size_t> hovered =
        in.pointer ? image_under(page, boxes, *in.pointer) : std::nullopt;
    const std::optional<std::size_t> selected =
        shown ? std::optional<std::size_t>(s.image) : std::nullopt;

    if (images.size() <= kAllOutlinesUpTo) {
        for (const ScreenRect& box : boxes)
            if (has_area(box))
                frame.shapes.push_back({ImageShape::Kind::ThinOutline, box});
    } else {
        std::vector<std::size_t> outlined;
        if (selected)
            outlined.push_back(*selected);
        if (hovered && hovered != selected)
            outlined.push_back(*hovered);
        for (std::size_t i : outlined)
            if (has_area(boxes[i]))
                frame.shapes.push_back({ImageShape::Kind::ThinOutline, boxes[i]});
    }
    if (selected && !moving)
        frame.shapes.push_back({ImageShape::Kind::SelectedTint, boxes[*selected]});
    if (hovered && hovered != selected)
        frame.shapes.push_back({ImageShape::Kind::HoverOutline, boxes[*hovered]});

    if (selected && has_area(boxes[*selected])) {
        const ScreenRect& box = boxes[*selected];
        if (s.mode == ImageMode::Cropping || s.mode == ImageMode::CroppingHandleDrag) {
            crop_step(s, page, box, in, keys, interactive, cancel_width, done_width, frame);
            return frame;
        }
        if (!moving) {
            frame.shapes.push_back({ImageShape::Kind::Frame, box});
            add_corner_handles(frame, box);
        }
        if (interactive && in.pointer)
            if (const auto corner = corner_at(box, *in.pointer))
                frame.cursor = corner_cursor(*corner);
        if (interactive && in.drag_started && in.press_origin) {
            if (const auto corner = corner_at(box, *in.press_origin)) {
                s.drag = ImageDrag::Resize;
                s.drag_start = *in.press_origin;
                s.fixed_corner = opposite_corner(box, *corner);
            } else if (page.hits(*selected, *in.press_origin)) {
                s.drag = ImageDrag::Move;
                s.drag_start = *in.press_origin;
            }
        }
        if (s.drag != ImageDrag::None && in.pointer) {
            const ScreenPoint p = *in.pointer, d = s.drag_start;
            const ScreenRect moved =
                s.drag == ImageDrag::Resize
                    ? resized_box(box, d, s.fixed_corner, p)
                    : ScreenRect{{box.min.x + p.x - d.x, box.min.y + p.y - d.y},
                                 {box.max.x + p.x - d.x, box.max.y + p.y - d.y}};
            // `selected` holds a value throughout this block; GCC 12 loses track of it through
            // the branches above and reports the read as maybe uninitialized.
            FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
            const ScreenRect placement =
                carried_placement(page.to_screen(images[*selected].placement), box, moved);
            FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
            const ScreenRect clipped = limited_to(moved, page.page_rect);
            if (has_area(clipped)) {
                if (!(moved == box))
                    frame.preview = ImageMovePreview{box, moved};
                frame.shapes.push_back({ImageShape::Kind::SelectedTint, clipped});
                frame.shapes.push_back({ImageShape::Kind::Frame, clipped});
                add_corner_handles(frame, moved);
            }
            if (in.drag_stopped || !in.primary_down) {
                s.drag = ImageDrag::None;
                if (!(moved == box))
                    frame.edit = image_edit(
                        engine::ImageAction{engine::ImageAction::Move{page.to_page(placement)}},
                        page.page, s.image);
            }
            frame.cursor = s.drag == ImageDrag::Move ? PointerShape::Move
                           : (d.x - s.fixed_corner.x) * (d.y - s.fixed_corner.y) < 0
                               ? PointerShape::ResizeNesw
                               : PointerShape::ResizeNwse;
            frame.took_pointer = true;
            return frame;
        }
        if (interactive && s.mode == ImageMode::Selected && keys.delete_pressed &&
            !keys.text_focus) {
            s.mode = ImageMode::None;
            frame.edit =
                image_edit(engine::ImageAction{engine::ImageAction::Delete{}}, page.page, s.image);
            frame.took_pointer = true;
            return frame;
        }
    }

    if (!interactive || !in.pointer || !page.page_rect.contains(*in.pointer) || !hovered)
        return frame;
    const std::size_t under = *hovered;
    if (under == selected) {
        const auto corner = corner_at(boxes[under], *in.pointer);
        frame.cursor = corner ? corner_cursor(*corner) : PointerShape::Move;
    } else {
        frame.cursor = PointerShape::PointingHand;
    }
    if (in.any_click() || in.secondary_clicked) {
        s.mode = ImageMode::Selected;
        s.page = page.page;
        s.image = under;
        s.drag = ImageDrag::None;
        frame.open_menu = in.secondary_clicked;
    }
    frame.menu_target = true;
    frame.took_pointer = true;
    return frame;
}

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <optional>

#include "ui/canvas/signature_scan.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// Moving and resizing the frame a signature photo is scanned in, from drags on the shown photo.
namespace folionix::ui::fill_sign {

// Where the photo is shown: its top-left corner on screen and points per photo pixel.
struct CropView {
    float left = 0, top = 0;
    float scale = 1;
    std::uint32_t photo_width = 0, photo_height = 0;
};

// What a drag on the photo does: resize keeps `anchor_*` (photo pixels) as the fixed corner,
// move keeps the pointer's offset `anchor_*` from the frame's top-left corner.
struct CropGesture {
    enum class Kind : std::uint8_t { Resize, Move };
    Kind kind = Kind::Resize;
    float anchor_x = 0, anchor_y = 0;
};

// A press within 10 points of a corner (top-left, top-right, bottom-left, bottom-right first)
// resizes from the opposite one; inside the frame it moves it; elsewhere it draws a new one.
CropGesture start_crop_drag(const CropView& view, canvas::ScanFrame frame, float px, float py);

// The pointer over the shown photo while no drag is under way: a diagonal resize within reach of
// a corner (tried in the order a press tries them), a grab hand inside the frame, else a
// crosshair.
canvas::PointerShape crop_pointer_shape(const CropView& view, canvas::ScanFrame frame, float px,
                                        float py);

// The frame as the drag leaves it: at least 12 points on screen, whole pixels, inside the photo.
canvas::ScanFrame continue_crop_drag(const CropView& view, const CropGesture& gesture,
                                     canvas::ScanFrame frame, float px, float py);

}  // namespace folionix::ui::fill_sign

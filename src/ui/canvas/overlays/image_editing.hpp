#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "engine/commands/edit_op.hpp"
#include "geom/rect.hpp"
#include "ui/canvas/screen_geometry.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The rules of editing images in place on the page: selecting, moving and resizing with the
// corner handles, cropping with eight handles and Done / Cancel, and the image context menu.
// Positions are interface points (y down) unless a field says page units.
namespace folionix::ui::canvas {

// One drawing of the page as the overlay sees it, page units (y up).
struct ImageRecord {
    std::optional<engine::Rect> visible;  // none when the clip leaves nothing of it
    engine::Rect placement;               // the whole drawing, before clipping
    bool artwork = false;                 // grouped form artwork rather than a raster image
};

enum class ImageMode : std::uint8_t { None, Selected, Cropping, CroppingHandleDrag };
enum class ImageDrag : std::uint8_t { None, Move, Resize };

// Kept in the document tab from frame to frame.
struct ImageSelection {
    ImageMode mode = ImageMode::None;
    std::uint64_t page = 0;
    std::uint64_t image = 0;
    ImageDrag drag = ImageDrag::None;
    ScreenPoint drag_start;
    ScreenPoint fixed_corner;  // a resize keeps this corner where it is
    // Cropping: the crop being edited (page units) and the handle drag in progress.
    engine::Rect crop;
    std::size_t handle = 0;
    ScreenPoint handle_start;
    engine::Rect crop_at_start;
    // The drawing's box on its page when it was selected: a copy goes ahead only while the page
    // still has this box at the selected index, so a page changed underneath (an undo, a script)
    // never hands out another picture. The overlay's own edits of the selection move it along:
    // `follows_edit_after` holds the document revision at which such an edit was queued.
    std::optional<geom::Rect> bounds;
    std::optional<std::uint64_t> follows_edit_after;

    bool shows(std::uint64_t page_index, std::size_t image_count) const {
        return mode != ImageMode::None && page == page_index && image < image_count;
    }
};

inline constexpr float kImageHandleReach = 8;         // points from a handle that grab it
inline constexpr std::size_t kAllOutlinesUpTo = 250;  // more images: only selected and hovered

// The corner within reach: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
std::optional<std::size_t> corner_at(const ScreenRect& box, ScreenPoint p);
ScreenPoint corner_of(const ScreenRect& box, std::size_t corner);
ScreenPoint opposite_corner(const ScreenRect& box, std::size_t corner);

// The box while a corner is dragged: the fixed corner stays, the aspect ratio is kept and the
// box never shrinks below 5 % of its size at the start.
ScreenRect resized_box(const ScreenRect& box, ScreenPoint drag_start, ScreenPoint fixed,
                       ScreenPoint pointer);
// The whole placement carried along with the visible box when it moves or is resized.
ScreenRect carried_placement(const ScreenRect& placement, const ScreenRect& from,
                             const ScreenRect& to);

// Crop handles 0-3 corners, 4-7 edge middles (top, right, bottom, left), 8 inside.
std::optional<std::size_t> crop_handle_at(const ScreenRect& crop, ScreenPoint p);
ScreenPoint crop_handle_position(const ScreenRect& crop, std::size_t handle);
// The crop at the start moved by the drag of one handle, kept inside the image box and at
// least 6 points (or the box's own size) wide and high.
ScreenRect dragged_crop(const ScreenRect& start, const ScreenRect& box, std::size_t handle,
                        ScreenPoint displacement);
// The rectangle limited to the box (minimum raised, maximum lowered).
ScreenRect limited_to(const ScreenRect& r, const ScreenRect& box);

// Where "Cancel" and "Done" sit: under the crop, or above it near the page's bottom.
struct CropButtons {
    ScreenRect cancel;
    ScreenRect done;
};
CropButtons crop_buttons(const ScreenRect& crop, float page_bottom, float cancel_label_width,
                         float done_label_width);

// The edit an accepted crop leaves; none when the crop still covers the whole image.
std::optional<engine::EditOp> accepted_crop(const ImageSelection& selection,
                                            const ScreenRect& limited_crop, const ScreenRect& box);

engine::EditOp image_edit(engine::ImageAction action, std::uint64_t page, std::uint64_t image);

// --- One frame of the overlay ---

// What the overlay draws, in drawing order; the window paints each kind in its own style.
struct ImageShape {
    enum class Kind : std::uint8_t {
        ThinOutline,   // every image (up to kAllOutlinesUpTo)
        HoverOutline,  // the image under the pointer
        SelectedTint,
        Frame,         // selection or crop frame, outside the box
        Handle,        // a square centred on its rectangle's centre
        Darkened,      // outside the crop
        DoneButton,
        CancelButton,
    };
    Kind kind;
    ScreenRect rect;
};

// A move or resize preview: the page picture of `from` drawn stretched over `to`.
struct ImageMovePreview {
    ScreenRect from;
    ScreenRect to;
};

// The page and its drawings as the overlay needs them this frame.
struct ImageOverlayPage {
    std::uint64_t page = 0;
    ScreenRect page_rect;
    const std::vector<ImageRecord>& images;
    std::function<ScreenRect(const engine::Rect&)> to_screen;
    std::function<engine::Rect(const ScreenRect&)> to_page;
    // Whether the point is on what the image draws (not only its box), with its clips.
    std::function<bool(std::size_t, ScreenPoint)> hits;
};

struct ImageOverlayKeys {
    bool delete_pressed = false;  // Delete or Backspace
    bool enter_pressed = false;
    bool escape_pressed = false;
    bool text_focus = false;  // a widget holds the keyboard: keys are not the overlay's
};

struct ImageOverlayFrame {
    bool took_pointer = false;
    std::optional<PointerShape> cursor;
    std::optional<engine::EditOp> edit;
    std::vector<ImageShape> shapes;
    std::optional<ImageMovePreview> preview;
    bool open_menu = false;  // the selected image's context menu opens this frame
    bool menu_target = false;  // the context menu belongs to the image under the pointer
};

// One frame of selecting, moving, resizing, deleting and cropping the page's images.
ImageOverlayFrame image_overlay_step(ImageSelection& selection, const ImageOverlayPage& page,
                                     const CanvasInput& in, const ImageOverlayKeys& keys,
                                     bool interactive, float cancel_label_width,
                                     float done_label_width);

// --- Context menu ---

enum class ImageRequestKind : std::uint8_t {
    Replace = 0,
    SaveAs = 1,
    Copy = 2,
    CopyOriginal = 3,
    Cut = 4,
    Redact = 5,
    CreateLink = 6,
    RecognizeText = 7,
};

// Work the page view does after the frame for the image the menu was opened on.
struct ImageRequest {
    ImageRequestKind kind = ImageRequestKind::Replace;
    std::uint64_t page = 0;
    std::uint64_t image = 0;
};

enum class ImageMenuEntry : std::uint8_t {
    RotateClockwise,
    RotateCounterclockwise,
    FlipHorizontal,
    FlipVertical,
    Crop,
    RemoveCrop,
    Replace,
    SaveAs,
    Cut,
    Copy,
    CopyOriginal,
    Redact,
    CreateLink,
    RecognizeText,
    Delete,
};

struct ImageMenuRow {
    ImageMenuEntry entry;
    std::string label;  // translated
    bool enabled = true;
    bool separator_before = false;
};

// The menu's rows, top to bottom, for the image at `image` of `images`.
std::vector<ImageMenuRow> image_menu_rows(const std::vector<ImageRecord>& images,
                                          std::uint64_t image);

// What a chosen entry leaves: a pending edit, a request for the page view, or a change of the
// selection (cropping starts, or the selection ends).
struct ImageMenuOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<ImageRequest> request;
};
ImageMenuOutcome choose_image_menu_entry(ImageMenuEntry entry, std::uint64_t page,
                                         std::uint64_t image,
                                         const std::vector<ImageRecord>& images,
                                         ImageSelection& selection);

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "edit/objects/image_placements.hpp"
#include "ui/canvas/overlays/image_editing.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The image overlay on the page canvas: the images of each drawn page, read once per revision,
// the tab's image selection, and what one page's frame leaves for the window.
namespace folionix::ui::canvas {

// The drawings of one page: the overlay's records and the placements its hit test asks.
struct PageImages {
    std::vector<ImageRecord> records;
    std::vector<edit::ImagePlacement> placements;
};
using ListPageImages = std::function<PageImages(std::uint64_t page)>;

// Kept in the tab's tools from frame to frame.
struct ImageCanvasState {
    ImageSelection selection;
    // The images of each page read at `revision`.
    std::map<std::uint64_t, PageImages> pages;
    std::optional<std::uint64_t> revision;
    // The context menu is to open (set by a secondary click on an image) and the request an
    // entry of it left, both for the window after the canvas.
    bool open_menu = false;
    std::optional<ImageRequest> request;

    const PageImages& images_of(std::uint64_t page, std::uint64_t document_revision,
                                const ListPageImages& list);
    // The selected image's record, when its page is read and it is still there.
    const ImageRecord* selected_record() const;
};

// The page's images as the overlay takes them: records in content order, with the visible box
// and the whole placement in PDF units.
PageImages page_images_of(std::vector<edit::ImagePlacement> placements);

// An input with the pointer's presses, clicks and drags taken away: what the other tools of the
// page see while the image overlay holds the pointer.
CanvasInput without_pointer_actions(const CanvasInput& in);


// One page's frame of the overlay with the canvas's mappings; the painting is the caller's.
ImageOverlayFrame image_overlay_on_page(ImageCanvasState& state, const PageImages& images,
                                        const DrawnPage& drawn, const CanvasInput& in,
                                        const ImageOverlayKeys& keys, bool interactive,
                                        std::pair<float, float> button_label_widths);

}  // namespace folionix::ui::canvas

// The text-edit overlay's hit test of one drawn object, which the image overlay shares.
namespace folionix::ui::edit_text_ui {

// Whether drawing `index` of the drawn page holds a point of the view: the point is taken into
// the page's own space through the view's placement and both rotations, then tested against
// the drawing's box, its placed unit square and its clipping outlines. False for a page past
// the document's pages or an index past the drawings.
// The page is the drawn one, not the tab's current page: each visible page runs its own overlay.
bool hit_object_at(canvas::ScreenPoint point, const canvas::DrawnPage& drawn,
                   std::span<const edit::ImagePlacement> objects, std::size_t index);

}  // namespace folionix::ui::edit_text_ui

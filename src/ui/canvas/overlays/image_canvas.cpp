/*
 * Caches each page's images for one document revision and hands them, with the page's coordinate
 * conversions, to the overlay step. Records and placements share one index, which the selection
 * and the hit test rely on. Images have to be fetched for the current revision before the selected
 * record is looked up, since that lookup reads the cache alone.
 */
#include "ui/canvas/overlays/image_canvas.hpp"

#include <algorithm>

namespace folionix::ui::canvas {
namespace {

engine::Rect image_engine_rect(const geom::Rect& r) {
    return engine::Rect{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1),
                        std::max(r.y0, r.y1)};
}

// The conversion may swap which corner is smaller on an axis, so the corners are put in order
// again afterwards.
ScreenRect image_rect_on_screen(const DrawnPage& drawn, const engine::Rect& r) {
    const ScreenPoint a = drawn.page_to_screen({r.x0, r.y0});
    const ScreenPoint b = drawn.page_to_screen({r.x1, r.y1});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace

// The returned reference points into the cache: a call with another revision clears the pages and
// leaves it dangling.
const PageImages& ImageCanvasState::images_of(std::uint64_t page, std::uint64_t document_revision,
                                              const ListPageImages& list) {
    // Any change of the document may move, add or drop drawings: every page is read again.
    if (revision != document_revision) {
        pages.clear();
        revision = document_revision;
    }
    auto found = pages.find(page);
    // A page without images is stored too and not listed again. An empty `list` also stores an
    // empty page, which stays until the revision changes.
    if (found == pages.end())
        found = pages.emplace(page, list ? list(page) : PageImages{}).first;
    return found->second;
}

// The selection can outlast the cache it was made from, so both its page and its index are
// checked. The pointer is good only while that page stays cached.
const ImageRecord* ImageCanvasState::selected_record() const {
    if (selection.mode == ImageMode::None) return nullptr;
    const auto found = pages.find(selection.page);
    if (found == pages.end() || selection.image >= found->second.records.size()) return nullptr;
    return &found->second.records[selection.image];
}

// One record is made per placement, in the same order and with none skipped, so record i always
// describes placement i.
PageImages page_images_of(std::vector<edit::ImagePlacement> placements) {
    PageImages images;
    for (const edit::ImagePlacement& p : placements) {
        ImageRecord record;
        if (p.visible) record.visible = image_engine_rect(*p.visible);
        record.placement = image_engine_rect(p.bounds);
        record.artwork = p.form;
        images.records.push_back(record);
    }
    // Moved only after the loop, which still reads the placements.
    images.placements = std::move(placements);
    return images;
}

CanvasInput without_pointer_actions(const CanvasInput& in) {
    CanvasInput out = in;
    out.press_origin.reset();
    out.press_position.reset();
    out.press_modifiers.reset();
    out.primary_pressed = out.primary_released = false;
    out.clicked = out.synthetic_click = out.secondary_clicked = false;
    out.double_clicked = out.triple_clicked = false;
    out.drag_started = out.dragged = out.drag_stopped = false;
    return out;
}

ImageOverlayFrame image_overlay_on_page(ImageCanvasState& state, const PageImages& images,
                                        const DrawnPage& drawn, const CanvasInput& in,
                                        const ImageOverlayKeys& keys, bool interactive,
                                        std::pair<float, float> button_label_widths) {
    // The callbacks hold references to `drawn` and `images`, so this page description must not be
    // kept beyond the call.
    const ImageOverlayPage page{
        drawn.page,
        drawn.placement.screen,
        images.records,
        [&drawn](const engine::Rect& r) { return image_rect_on_screen(drawn, r); },
        [&drawn](const ScreenRect& r) { return image_engine_rect(drawn.screen_to_page_rect(r)); },
        [&images, &drawn](std::size_t i, ScreenPoint p) {
            // `i` is an index into the records, used here on the placements.
            return edit_text_ui::hit_object_at(p, drawn, images.placements, i);
        },
    };
    return image_overlay_step(state.selection, page, in, keys, interactive,
                              button_label_widths.first, button_label_widths.second);
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::edit_text_ui {

bool hit_object_at(canvas::ScreenPoint point, const canvas::DrawnPage& drawn,
                   std::span<const edit::ImagePlacement> objects, std::size_t index) {
    // The page check comes before the conversion, so a drawn page number past the document's end
    // counts as a miss, as does an index past the objects.
    if (drawn.page >= drawn.document.pages.size() || index >= objects.size()) return false;
    return objects[index].contains(drawn.screen_to_page_point(point));
}

}  // namespace folionix::ui::edit_text_ui

#include "ui/canvas/page_bound_states.hpp"

#include "ui/canvas/document_tab.hpp"

namespace folionix::ui::canvas {

void page_image_arrived(std::optional<DraggedObject>& dragged, std::optional<EditSnapshot>& snapshot,
                        std::uint64_t page) {
    if (dragged && dragged->in_use && dragged->page == page) dragged->awaits_image = false;
    DocumentTab::drop_edit_preview_for_page(snapshot, page);
}

void keep_dragged_object(std::optional<DraggedObject>& dragged, std::uint64_t page, bool dragging,
                         bool move_waiting, bool preview_in_use) {
    if (dragging) {
        // The preview may be ready only some frames into the drag.
        dragged = DraggedObject{page, preview_in_use, false};
        return;
    }
    if (!dragged || dragged->page != page) return;
    // The move is queued, or in while the page shows its image from before: that image shows the
    // object where it was.
    if (move_waiting && dragged->in_use) {
        dragged->awaits_image = true;
        return;
    }
    // The page shows an image drawn with the move, or the move never came (refused, or too
    // small to make).
    dragged.reset();
}

bool drop_awaits_image(const std::optional<DraggedObject>& dragged, std::uint64_t page) {
    return dragged && dragged->in_use && dragged->awaits_image && dragged->page == page;
}

}  // namespace folionix::ui::canvas

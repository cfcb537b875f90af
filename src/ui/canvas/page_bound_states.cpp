#include "ui/canvas/page_bound_states.hpp"

#include "ui/canvas/document_tab.hpp"

namespace folionix::ui::canvas {

void page_image_arrived(std::optional<DraggedObject>& dragged, std::optional<EditSnapshot>& snapshot,
                        std::uint64_t page, std::uint64_t drawn_state) {
    // An image the renderer of the state before the move drew after it went in still shows the
    // object where it was picked up.
    const bool with_move = !dragged || !dragged->moved_state || drawn_state >= *dragged->moved_state;
    if (dragged && dragged->in_use && dragged->page == page && with_move) dragged->awaits_image = false;
    DocumentTab::drop_edit_preview_for_page(snapshot, page, drawn_state);
}

void keep_dragged_object(std::optional<DraggedObject>& dragged, std::uint64_t page, bool dragging,
                         bool move_waiting, bool preview_in_use) {
    if (dragging) {
        // The preview may be ready only some frames into the drag.
        dragged = DraggedObject{page, preview_in_use, false, std::nullopt};
        return;
    }
    if (!dragged || dragged->page != page) return;
    // The move is in: the page's image drawn with it ends the state. A stale mark on that image
    // afterwards (a renderer made again for a later state) must not call the preview back: it
    // would cut the object from where the image no longer holds it and show it gone.
    if (dragged->in_use && dragged->moved_state) {
        if (!dragged->awaits_image) dragged.reset();
        return;
    }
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

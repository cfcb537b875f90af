#pragma once

#include <cstdint>
#include <optional>

#include "ui/canvas/render_cache.hpp"

// States the page view keeps over one page until that page's fresh image arrives: without them
// the image from before an edit would show the old look again for a moment.
namespace folionix::ui::canvas {

// An object being dragged on a page. The drag preview goes on showing the object where it was
// dropped while `awaits_image` is set, that is until the page is drawn with the move.
struct DraggedObject {
    std::uint64_t page = 0;
    bool in_use = false;  // the drag has a preview to show
    bool awaits_image = false;
    // The document state the move made, once it is in: only an image drawn from it (or a later
    // state) shows the object where it was dropped.
    std::optional<std::uint64_t> moved_state;
};

// The look of an area just edited, shown over its page until the page is drawn with the edit;
// `awaits_image` is set once the edit is in the document, `edited_state` then being the state
// with the edit: an image drawn from an earlier state does not show it.
struct EditSnapshot {
    std::uint64_t page = 0;
    TextureRef texture;
    bool awaits_image = false;
    std::uint64_t edited_state = 0;
};

// A fresh image of `page`, drawn from the document state `drawn_state`, was stored: a drag
// preview waiting for it stops waiting (one whose move is in only for an image drawn with the
// move), and a snapshot waiting for it ends.
void page_image_arrived(std::optional<DraggedObject>& dragged, std::optional<EditSnapshot>& snapshot,
                        std::uint64_t page, std::uint64_t drawn_state);

// The page canvas's step for a page it draws: a drag of an object starts the state; after the
// drop it waits while `move_waiting` (the move is queued, or the page's image is one from before
// it), and ends once neither holds. Once the move is in (`moved_state`) it waits only for an
// image drawn with the move: that image shows the object where it was dropped even when a later
// renderer marks it stale.
void keep_dragged_object(std::optional<DraggedObject>& dragged, std::uint64_t page, bool dragging,
                         bool move_waiting, bool preview_in_use);

// Whether the drag preview still shows on `page` after its drop.
bool drop_awaits_image(const std::optional<DraggedObject>& dragged, std::uint64_t page);

}  // namespace folionix::ui::canvas

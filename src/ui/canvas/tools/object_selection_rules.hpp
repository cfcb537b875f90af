#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/object_selection.hpp"

// The per-frame rules of the multi-object selection on one drawn page: presses, modifier
// clicks, rubber bands and the one move operation a drag leaves.
namespace folionix::ui::canvas {

// A view movement in page units turned into PDF units, or why it cannot be.
using ViewDeltaToPage = std::function<std::expected<std::pair<double, double>, std::string>(
    std::uint64_t page, ScreenPoint delta)>;

// The single-object states of the tool on this page, which the multi-selection respects.
struct SingleObjectState {
    std::optional<std::uint64_t> added_item;
    std::optional<std::uint64_t> content_object;
    bool content_object_busy = false;  // its own move or resize is running
    std::optional<std::uint64_t> open_paragraph;
    bool paragraph_changed = false;  // the open paragraph editor holds uncommitted changes
    bool text_box_open = false;
};

struct ObjectSelectPage {
    std::uint64_t index = 0;
    const DrawnPage& drawn;
    ScreenRect visible = ScreenRect::nothing();
    ListPageObjects list_objects;
    ViewDeltaToPage view_delta_to_page;
    SingleObjectState single;
};

struct ObjectSelectOutcome {
    std::optional<PointerShape> cursor;
    bool end_single_selections = false;
    std::optional<std::uint64_t> make_current_page;
};

// An object's rectangle on the screen, normalised.
ScreenRect object_screen_rect(const DrawnPage& drawn, const SelectedObject& object);
// In the ring 2 to 8 points outside the rectangle.
bool in_frame_ring(const ScreenRect& rect, ScreenPoint p);

// Where the selection is painted on its page: each object (moved with a move drag in progress),
// the frame around several objects and the rubber band.
struct ObjectSelectionDrawing {
    std::vector<ScreenRect> objects;
    std::optional<ScreenRect> group;  // the union grown by 4 points, for more than one object
    std::optional<ScreenRect> band;   // clamped to the page
};
ObjectSelectionDrawing object_selection_drawing(const ObjectSelection& selection,
                                                const DrawnPage& drawn, std::uint64_t page);

// Runs one frame of the selection for one page. A move lands in `pending` only when it is empty.
ObjectSelectOutcome select_objects_on_page(ObjectSelection& selection, const ObjectSelectPage& page,
                                           const CanvasInput& in,
                                           std::optional<engine::EditOp>& pending);

}  // namespace folionix::ui::canvas

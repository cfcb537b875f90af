#pragma once

#include <optional>
#include <span>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/comment_hits.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/menus/canvas_handles.hpp"

// Moving the selected comment by dragging it, and resizing a box comment by its grips. While the
// drag lasts the comment is drawn at its dragged place; when it ends one move or resize edit is
// left for the document.
namespace folionix::ui::canvas {

// A pointer released closer than this to its press (screen points) moves nothing.
inline constexpr float comment_min_move = 2;

struct CommentMoveOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<PointerShape> cursor;
    bool pointer_taken = false;
};

// Which edges a press on the comment's screen rectangle drags: both zero to move it, else the
// sides of the handle under the press (the canvas's one handle test, so the grips drawn, the
// cursor shown and the edge dragged always agree). None when the press misses.
using GripSides = Handle;
std::optional<GripSides> comment_press_target(const annot::Comment* comment, bool with_grips,
                                              const ScreenRect& rect, ScreenPoint press);

// Runs the gesture on one drawn page for the selected comment (null: none on this page).
// `may_change` is false for a document that forbids changing comments and for a locked comment;
// `with_grips` offers the resize handles of a box comment. `picture_ratio` is the width / height
// of the selected picture stamp's picture as it shows on the page, once the canvas has loaded it:
// a corner resize keeps it (turned with the view).
CommentMoveOutcome move_selected_comment(std::optional<CommentDrag>& drag, const DrawnPage& drawn,
                                         const annot::Comment* selected, bool may_change,
                                         bool with_grips, const CanvasInput& in,
                                         std::optional<float> picture_ratio = std::nullopt);

// Whether the pointer belongs to an existing Fill & Sign item rather than to placing a new one,
// while the Fill & Sign tool is on: a move or resize under way on this page, a grip of the
// selected item, or an item under the pointer. Never while comments are hidden.
bool fill_sign_item_hovered(const DrawnPage& drawn, std::span<const annot::Comment> comments,
                            const annot::Comment* selected, bool editable,
                            const std::optional<CommentDrag>& drag,
                            std::optional<ScreenPoint> pointer);

}  // namespace folionix::ui::canvas

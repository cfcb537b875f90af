#pragma once

#include <optional>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/comment_hits.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// Moving the selected comment by dragging it, and resizing a box comment by its grips. While the
// drag lasts the comment is drawn at its dragged place; when it ends one move or resize edit is
// left for the document.
namespace folionix::ui::canvas {

// A grip is caught this close to its point (points).
inline constexpr float comment_grip_reach = 7;
// A movement shorter than this (points) when the drag ends moves nothing.
inline constexpr float comment_min_move = 1;

struct CommentMoveOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<PointerShape> cursor;
    bool pointer_taken = false;
};

// Which edges a press on the comment's screen rectangle drags: both zero to move it, else the
// sides of the grip under the press (grips only on box comments). None when the press misses.
struct GripSides {
    std::int8_t x = 0;
    std::int8_t y = 0;
    bool operator==(const GripSides&) const = default;
};
std::optional<GripSides> comment_press_target(const ScreenRect& rect, ScreenPoint press,
                                              bool with_grips);

// Runs the gesture on one drawn page for the selected comment (null: none on this page).
// `may_change` is false for a document that forbids changing comments and for a locked comment.
CommentMoveOutcome move_selected_comment(std::optional<CommentDrag>& drag, const DrawnPage& drawn,
                                         const annot::Comment* selected, bool may_change,
                                         bool box_comment, const CanvasInput& in);

}  // namespace folionix::ui::canvas

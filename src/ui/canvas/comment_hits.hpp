#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/canvas/page_coordinates.hpp"

// Where a comment stands on the screen: its hit rectangles (one per marked line for text markup),
// the comment under the pointer, and where a comment being moved or resized is drawn before the
// change reaches the document.
namespace folionix::ui::canvas {

// A point this close to a comment's rectangle (points) still hits it.
inline constexpr float comment_hit_margin = 3;
// A ratio-locked corner resize never makes a comment smaller than this (points).
inline constexpr float comment_min_side = 4;

// The page canvas's record of a comment being dragged.
struct CommentDrag {
    std::uint8_t kind = 0;  // 0 none, 1 move, else resize
    std::int8_t side_x = 0;  // -1 left edge moves, 1 right edge
    std::int8_t side_y = 0;  // -1 top edge moves, 1 bottom edge (screen sense)
    std::size_t page = 0;
    std::uint64_t comment = 0;  // the comment's index on its page
    ScreenPoint press;
    bool keep_ratio = false;
    float ratio = 1;  // width / height, valid with keep_ratio
};

// One screen rectangle per quadrilateral of a Highlight, Underline, StrikeOut or Squiggly comment
// (NaN corners skipped), else the comment's rectangle.
std::vector<ScreenRect> comment_screen_rects(const DrawnPage& drawn, const annot::Comment& comment);
// The bounding box of each of the comment's quadrilaterals on the screen, or its rectangle when
// it has none.
std::vector<ScreenRect> quad_boxes_on_screen(const DrawnPage& drawn, const annot::Comment& comment);

// The last comment in list order on the drawn page whose rectangles, grown by 3 points, hold the
// point; replies and pop-ups never count; none with comments hidden.
const annot::Comment* annotation_at(const DrawnPage& drawn, std::span<const annot::Comment> comments,
                                    ScreenPoint at);

// Where to draw the comment in this frame: a queued move or resize of it first, else the drag in
// progress (with the ratio held while `ratio_modifier` is down), else where it is.
ScreenRect live_comment_rect(const DrawnPage& drawn, const annot::Comment& comment,
                             const CommentDrag* drag, std::optional<ScreenPoint> pointer,
                             bool ratio_modifier, const engine::EditOp* pending);

}  // namespace folionix::ui::canvas

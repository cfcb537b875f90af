#pragma once

#include <optional>

#include "engine/commands/edit_op.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"

// The small editor that asks for the text of a note, a text box, a callout or an inserted text
// after the comment tool's click, and the comment it makes of that text.
namespace folionix::ui::canvas {

// Sizes of the boxes a typed comment gets, in page points.
inline constexpr double composed_box_width = 200;
inline constexpr double composed_box_height = 50;

// The add-comment edit for the composer's text; none for an empty text box, callout or inserted
// text (a note may stay empty). `page_box` keeps boxes on the page: x0, y0, x1, y1 in user space.
std::optional<engine::EditOp> composed_comment(const CommentComposer& composer,
                                               const std::array<double, 4>& page_box,
                                               const std::string& author);

// Draws the open composer beside its point on the screen. "Post" leaves the comment in `edit`
// and closes it; "Cancel" or the close box closes it without a comment.
void comment_composer_window(CommentToolState& state, ScreenPoint at, bool& posted,
                             std::optional<engine::EditOp>& edit,
                             const std::array<double, 4>& page_box, const std::string& author);

}  // namespace folionix::ui::canvas

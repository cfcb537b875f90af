/*
 * Builds the add-comment edit for a tool: tool_comment_edit takes the look from tool_comment_style
 * and moves the author, text and geometry it was given into the new comment. Nothing is applied
 * here; the caller gets the edit to queue.
 */
#include "ui/canvas/overlays/tool_style.hpp"

#include <algorithm>

namespace folionix::ui::canvas {

engine::CommentStyle tool_comment_style(const std::vector<settings::CommentStyle>& styles,
                                        settings::CommentToolKind tool) {
    engine::CommentStyle style;
    style.colour = engine::Colour{1.0, 0.82, 0.0};
    style.opacity = 1;
    style.width = 1;
    // The first match wins, so a later entry for the same tool has no effect.
    const auto saved = std::ranges::find(styles, tool, &settings::CommentStyle::tool);
    if (saved == styles.end()) return style;
    style.colour = saved->color;
    style.opacity = saved->opacity;
    style.width = saved->width;
    // Without a saved fill, the style keeps the fill it was constructed with.
    if (saved->fill) style.fill = *saved->fill;
    return style;
}

engine::EditOp tool_comment_edit(const std::vector<settings::CommentStyle>& styles,
                                 settings::CommentToolKind tool, std::string author,
                                 engine::NewComment::Geometry geometry, std::uint64_t page,
                                 std::string text) {
    engine::NewComment comment;
    comment.style = tool_comment_style(styles, tool);
    comment.page = page;
    comment.contents = std::move(text);
    comment.author = std::move(author);
    comment.geometry = std::move(geometry);
    return engine::EditOp::AddComment{std::move(comment)};
}

}  // namespace folionix::ui::canvas

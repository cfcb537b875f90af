#pragma once

#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "settings/comment_settings.hpp"

// The look a comment tool gives its new comments: the first style saved for the tool, else the
// yellow every tool starts with.
namespace folionix::ui::canvas {

engine::CommentStyle tool_comment_style(const std::vector<settings::CommentStyle>& styles,
                                        settings::CommentToolKind tool);

// The add-comment edit of a tool: its saved look, the author, the geometry, the page and text.
engine::EditOp tool_comment_edit(const std::vector<settings::CommentStyle>& styles,
                                 settings::CommentToolKind tool, std::string author,
                                 engine::NewComment::Geometry geometry, std::uint64_t page,
                                 std::string text);

}  // namespace folionix::ui::canvas

#pragma once

#include <cstdint>
#include <string>

#include "engine/commands/edit_records.hpp"
#include "ui/dialogs/comment_props.hpp"

namespace folionix::ui {
struct AppCore;
struct WaitCard;
}

// A comment's look as the default of its tool, and new attachment comments in the attachment
// tool's saved look. Comments are named by page and position among that page's comments.
namespace folionix::ui::comments {

// "Make Current Properties Default": the comment's look, read from the current document,
// becomes its tool's style. Nothing happens when the comment can't be read.
void make_style_default(AppCore& app, std::uint64_t page, std::uint64_t index);

// Stores `look` as the style of the tool that makes this comment (a line with an arrow end
// counts as the arrow tool) and says so. Replies and comments no tool makes are left alone.
void set_tool_style_from(AppCore& app, std::uint64_t page, std::uint64_t index,
                         const comment_props::Appearance& look);

// A file-attachment comment at the page point, drawn in the attachment tool's saved style, as
// one edit; the tool counts as used once. False when the edit failed (the edit path said why).
// Embedding a large file takes seconds: the window waits for it behind `card`, answering.
bool add_attachment_comment(AppCore& app, std::uint64_t page, engine::Point at,
                            std::string file_name, engine::SharedBytes bytes,
                            const WaitCard& card);

}  // namespace folionix::ui::comments

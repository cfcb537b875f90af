#pragma once

#include "settings/comment_settings.hpp"

namespace folionix::ui {
struct AppCore;
}

// What a colour picked in the comment tool bar does beyond the tool's own style.
namespace folionix::ui::canvas {

// The selected comment of the current tab takes the colour as one undoable "Change comment
// properties" when the active tool made it (any line answers to the line and arrow tools);
// a reply, another kind of comment, or no selection keeps its colour.
void recolour_selected_comment(AppCore& app, settings::CommentToolKind tool,
                               const settings::Rgb& colour);

}  // namespace folionix::ui::canvas

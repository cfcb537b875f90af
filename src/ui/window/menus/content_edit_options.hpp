#pragma once

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::swatches {
struct CommentBarRecord;
}  // namespace folionix::ui::swatches

namespace folionix::ui::menus {

// The edit group's options in the tools panel: the selection summary; for the paragraph being
// retyped its font box, format, underline, line and character spacing and horizontal scale
// (kept with the paragraph and committed with its text as one "Edit text"); for a selected
// added picture its turns, flips, replacement and crop; for added text boxes their format. The
// colour rows offer the comment bar's recent colours.
void content_edit_options(AppCore& app, swatches::CommentBarRecord& comment_bar);

}  // namespace folionix::ui::menus

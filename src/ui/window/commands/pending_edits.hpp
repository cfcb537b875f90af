#pragma once

#include <cstddef>

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::commands {

// The edit a gesture, an overlay or a panel left queued on tab `index` goes in now, as one
// revision. True when nothing waited or it went in. A failure is on the status line; false then,
// so that what the user asked for after it (a save, a shortcut) does not go on as if it had gone
// in. A field value that was queued as the field editor closed comes back into the editor when
// its fill-in fails, for the user to correct.
bool commit_queued_edit(AppCore& app, std::size_t index);

// Before a command on the active document: what is still being made on its tab (the queued
// edit, the field value being typed, the paragraph being retyped, Fill & Sign text) goes in
// first. False when the command must not go on; the reason is shown.
bool finish_pending_edits(AppCore& app);

}  // namespace folionix::ui::commands

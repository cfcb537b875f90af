#pragma once

#include <cstddef>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/error.hpp"
#include "ui/window/editing/page_refresh_after_edit.hpp"

namespace folionix::ui {
struct AppCore;
struct WaitCard;
}

// The one road by which the interface changes a document: each edit is one undoable revision of
// the active tab's document, and the tab's view state follows the changed document.
namespace folionix::ui::editing {

// Commits the operation as one revision of the active tab's document. A failure is shown as
// "{label} failed: {e}" under the operation's undo name; false then, or without an active tab.
bool apply_edit(AppCore& app, engine::EditOp op);
// The same on the document of tab `index`, which need not be the active one (the paragraph left
// open on a tab behind, committed before a command on its document). False without that tab.
bool apply_edit_to(AppCore& app, std::size_t index, engine::EditOp op);
// The same, its commit made as long work the window waits for behind the card, answering
// meanwhile: an edit whose commit takes a noticeable time on a long document.
bool apply_long_edit(AppCore& app, engine::EditOp op, const WaitCard& card);

// After the edit was committed to the document of tab `index`: the tab follows the changed
// document (its pages, the pages drawn again, its selection, the one-shot tool), as `before`
// held it.
void follow_edit(AppCore& app, std::size_t index, const engine::EditOp& op,
                 const BeforeEdit& before);

// The undo name as the status line shows it: the translated template filled with its value.
std::string undo_status_label(const engine::ActionName& name);

// "{label} failed: {e}" on the status line, in a move's own words for an object move.
void show_failure(AppCore& app, const engine::EditOp& op, const engine::ActionName& name,
                  const engine::Error& error);

// Undoes (true) or redoes (false) the newest revision of the active tab's document.
void undo_redo(AppCore& app, bool undo);

// Goes back to the bytes last opened or saved (the confirmed Revert dialog).
void revert_to_saved(AppCore& app);

// Brings the stored tab record of a document in line with its page list after a change made
// elsewhere: current page and selection are kept inside the document.
void clamp_tab_to_document(AppCore& app, std::size_t tab);

}  // namespace folionix::ui::editing

namespace folionix::ui::commands {

// `edit.undo` and `edit.redo` on the active document. The combine workspace has its own history,
// which the command runner reaches before these while the workspace is shown. Undo first takes
// back the last vertex of a polygon, polyline or cloud being placed on the active tab, and then
// does nothing more.
void undo(AppCore& app);
void redo(AppCore& app);

}  // namespace folionix::ui::commands

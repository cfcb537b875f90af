#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {
struct ToolDialogsState;
}  // namespace folionix::ui::dialogs

namespace folionix::ui::files {

// "Remove hidden information…": counts each kind of hidden information of the shown document,
// checks the kinds it holds, and opens the review; nothing without a shown document, and no rows
// for a document the session has not loaded. The checklist is the tool dialogs' record.
void open_remove_hidden(AppCore& app, dialogs::ToolDialogsState& tool_dialogs);

}  // namespace folionix::ui::files

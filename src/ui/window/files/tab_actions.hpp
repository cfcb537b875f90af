#pragma once

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::commands {

// Runs the action the page view queued in the active tab while it was drawn (a key over the
// page grid, a context-menu row, a button of a tool): such actions change the document, open
// pickers or dialogs, or close the tool being drawn, so they wait for a quiet point of the frame.
// The frame logic and the drawing pass each call this once. The action is taken out of the tab
// before it runs; one queued in a tab that is not active waits until that tab is shown again.
// An edit left queued in the active tab goes in before the action; false when it failed, and
// then the caller drops the shortcut commands waiting behind it.
bool run_pending_tab_action(AppCore& app);

}  // namespace folionix::ui::commands

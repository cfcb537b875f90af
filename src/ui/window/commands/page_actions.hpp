#pragma once

#include <cstdint>
#include <memory>

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::js {

struct PageScriptsRun;
// The page change's scripts running beside the window, none while none run: the window's record.
using RunningScripts = std::shared_ptr<PageScriptsRun>;

// The actions the front document runs by being shown: its opening action the first time a tab
// shows it (a script runs, a web address is offered after its check, a program is never
// started and the user is told), then the close actions of the page it leaves and the open
// actions of the page it shows, each time the shown page changes.
void run_shown_page_actions(AppCore& app, RunningScripts& running);

// A page change's scripts of the document still running beside the window end by themselves
// (their limits stop them): a save asked for meanwhile waits for them, the window showing the
// script's card and answering, then takes their change in. False when none was running.
bool finish_page_scripts_of(AppCore& app, RunningScripts& running, std::uint64_t document_id);

// Before a save, once the user's edits are in: the scripts of a page the front tab shows since
// they last ran start now, as the next frame would start them, and the save waits for them too,
// so that saving never changes what the form ends up holding.
void finish_owed_page_scripts_of(AppCore& app, RunningScripts& running,
                                 std::uint64_t document_id);

}  // namespace folionix::ui::js

#pragma once

namespace folionix::ui {
struct App;
}

namespace folionix::ui::js {

// The actions the front document runs by being shown: its opening action the first time a tab
// shows it (a script runs, a web address is offered after its check, a program is never
// started and the user is told), then the close actions of the page it leaves and the open
// actions of the page it shows, each time the shown page changes.
void run_shown_page_actions(App& app);

}  // namespace folionix::ui::js

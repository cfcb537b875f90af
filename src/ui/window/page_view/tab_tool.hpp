#pragma once

namespace folionix::ui {

struct App;

// A tool is chosen for one document: when another tab comes to the front, the tool of the tab
// left is parked on it and the new tab's own tool (Select for a new tab) takes its place.
void follow_front_tab_tool(App& app);

}  // namespace folionix::ui

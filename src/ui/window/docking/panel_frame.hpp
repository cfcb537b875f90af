#pragma once

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::widgets {

// The home tab's body: a scroll area filling the whole tab (it does not shrink to its content)
// holding the home screen with 36 points of margin left and right and 28 above and below.
void panel_frame(AppCore& app, float width, float height);

}  // namespace folionix::ui::widgets

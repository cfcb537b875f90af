#pragma once

struct ImGuiIO;

namespace folionix::ui::theme {

// The toolkit scrolls a window by five lines of its own text per wheel line, whatever the
// scroll-speed setting. Scales this frame's wheel so one line moves the given points instead
// (at the interface zoom). A Ctrl-wheel is a zoom, not a scroll, and is left as it came.
void set_toolkit_wheel_speed(ImGuiIO& io, float line_points, float zoom, bool ctrl_held);

}  // namespace folionix::ui::theme

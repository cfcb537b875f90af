#pragma once

#include <span>
#include <vector>

#include "ui/frame/window_frame.hpp"
#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The window's own frame while the system draws none: the resize zones along the edges with the
// window border, the window buttons, and moving the window by its title area.
namespace folionix::ui::chrome {

// True while the window draws its own frame: a custom frame exists, the system title bar is off
// and the window is not in full screen.
bool draws_own_frame(const App& app);

// Reads the window's state for this frame and forgets last frame's requests.
void begin_window_frame(App& app, const FrameInput& input);

// The buttons in the given order, left to right from the cursor, 6 points apart.
void window_buttons(App& app, std::span<const frame::WindowButton> buttons);

// After the title row is drawn, inside its region: a press on its empty part moves the window when
// dragged, and a double click maximises or restores it; nothing in full screen.
void title_area_drag(App& app);

// The resize zones and the border, above everything else; nothing while maximised or full screen.
void resize_grips(App& app);

// Hands this frame's requests to the window.
void end_window_frame(App& app, WindowCommands& commands);

}  // namespace folionix::ui::chrome

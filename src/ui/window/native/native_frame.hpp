#pragma once

#include <optional>

#include "ui/frame/window_frame.hpp"
#include "ui/frame/frame_input.hpp"

struct GLFWwindow;

// The window system's side of the window's own frame: its state read for the frame, and the
// frame's requests carried out. GLFW 3.3 cannot hand an edge drag to the window manager, so moves
// and resizes follow the pointer by setting the window's rectangle; maximising fills the work area
// of the window's monitor, which also works without a window manager.
namespace folionix::ui {

class NativeFrame {
public:
    void read_state(GLFWwindow* window, FrameInput& input) const;
    void apply(GLFWwindow* window, const WindowCommands& commands, int min_width, int min_height);

private:
    struct Drag {
        frame::FrameDrag kind;
        frame::WindowRect start;
        int press_x = 0, press_y = 0;  // screen coordinates
    };
    bool maximised(GLFWwindow* window) const;
    void set_maximised(GLFWwindow* window, bool on);

    std::optional<frame::WindowRect> restore_rect;  // set while maximised by us
    std::optional<Drag> drag;
};

}  // namespace folionix::ui

/*
 * Reads a GLFW window's state into the frame's input and carries out the frame's commands on the
 * same window. A maximise made here is just a rectangle set to the work area and remembered in
 * restore_rect, so GLFW's own attribute may not tell of it and both are asked. A drag spans many
 * calls of apply: the first call with a frame_drag records where it began, and the first one
 * without ends it.
 */
#include "ui/window/native/native_frame.hpp"

#include <GLFW/glfw3.h>

#include <cmath>

namespace folionix::ui {

namespace {

frame::WindowRect window_rect(GLFWwindow* window) {
    frame::WindowRect r;
    glfwGetWindowPos(window, &r.x, &r.y);
    glfwGetWindowSize(window, &r.width, &r.height);
    return r;
}

// Sends just the half that differs, so a pure move asks for no resize; `now` must be the window's
// present rectangle.
void set_window_rect(GLFWwindow* window, const frame::WindowRect& now, const frame::WindowRect& r) {
    if (r.x != now.x || r.y != now.y) glfwSetWindowPos(window, r.x, r.y);
    if (r.width != now.width || r.height != now.height) glfwSetWindowSize(window, r.width, r.height);
}

// The monitor holding the window's centre; the primary one when none does.
GLFWmonitor* monitor_of(GLFWwindow* window) {
    const frame::WindowRect w = window_rect(window);
    const int cx = w.x + w.width / 2, cy = w.y + w.height / 2;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* chosen = glfwGetPrimaryMonitor();
    for (int k = 0; k < count; ++k) {
        int x = 0, y = 0, width = 0, height = 0;
        glfwGetMonitorWorkarea(monitors[k], &x, &y, &width, &height);
        // The far edges are excluded: with areas 0 to 1920 and 1920 to 3840, a centre at 1920
        // belongs to the second alone.
        if (cx >= x && cx < x + width && cy >= y && cy < y + height) chosen = monitors[k];
    }
    return chosen;
}

std::optional<frame::WindowRect> work_area_of(GLFWwindow* window) {
    GLFWmonitor* chosen = monitor_of(window);
    if (chosen == nullptr) return std::nullopt;
    frame::WindowRect area;
    glfwGetMonitorWorkarea(chosen, &area.x, &area.y, &area.width, &area.height);
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    return area;
}

int whole(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

bool NativeFrame::maximised(GLFWwindow* window) const {
    return restore_rect.has_value() || glfwGetWindowAttrib(window, GLFW_MAXIMIZED) != 0;
}

void NativeFrame::read_state(GLFWwindow* window, FrameInput& input) const {
    input.window_maximised = maximised(window);
    input.window_full_screen = glfwGetWindowMonitor(window) != nullptr;
    const frame::WindowRect now = window_rect(window);
    if (now.width > 0 && now.height > 0)
        input.window_inner_size = std::pair{static_cast<float>(now.width), static_cast<float>(now.height)};
    GLFWmonitor* monitor = monitor_of(window);
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode != nullptr && mode->width > 0 && mode->height > 0)
        input.monitor_size = std::pair{static_cast<float>(mode->width), static_cast<float>(mode->height)};
}

void NativeFrame::set_maximised(GLFWwindow* window, bool on) {
    // Also keeps a second maximise from overwriting restore_rect with the work area.
    if (on == maximised(window)) return;
    const frame::WindowRect now = window_rect(window);
    if (on) {
        const auto area = work_area_of(window);
        if (!area) {
            glfwMaximizeWindow(window);
            return;
        }
        restore_rect = now;
        set_window_rect(window, now, *area);
    } else if (restore_rect) {
        const frame::WindowRect back = *restore_rect;
        restore_rect.reset();
        set_window_rect(window, now, back);
    } else {
        // Maximised by the window manager, which holds the old rectangle itself.
        glfwRestoreWindow(window);
    }
}

void NativeFrame::apply(GLFWwindow* window, const WindowCommands& commands, int min_width,
                        int min_height) {
    if (commands.minimise) glfwIconifyWindow(window);
    if (commands.maximised) set_maximised(window, *commands.maximised);
    if (commands.inner_size)
        glfwSetWindowSize(window, whole(commands.inner_size->first), whole(commands.inner_size->second));
    if (!commands.frame_drag) {
        drag.reset();
        return;
    }
    const frame::FrameDragStep& step = *commands.frame_drag;
    const frame::WindowRect now = window_rect(window);
    if (!drag) {
        // The press happened while the window stood where it stands now.
        drag = Drag{{step.edge}, now, now.x + whole(step.press_x), now.y + whole(step.press_y)};
    }
    // The pointer is given relative to the window, which moves under it, so both ends are compared
    // in screen coordinates. With the window at 100 and a press at 10, press_x is 110; a pointer
    // at 30 gives 20. Once the window stands at 120 the same pointer reads 10, and 120 + 10 - 110
    // is still 20.
    const int dx = now.x + whole(step.pointer_x) - drag->press_x;
    const int dy = now.y + whole(step.pointer_y) - drag->press_y;
    // Worked out from the starting rectangle and the whole movement, so rounding does not add up
    // from frame to frame.
    set_window_rect(window, now,
                    frame::dragged_window_rect(drag->kind, drag->start, dx, dy, min_width, min_height));
}

}  // namespace folionix::ui

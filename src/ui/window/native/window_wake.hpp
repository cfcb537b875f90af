#pragma once

#include <optional>

// Waking the window thread from other threads without touching the window system's connection.
//
// GLFW's empty event is a message sent to the X server from the waking thread, and Xlib's flush
// after it reads whatever waits on the connection into its own queue: the window manager's close,
// say. The window thread, already past its look at that queue and sleeping on the connection's
// socket, then sleeps on with the close in the queue, up to the whole wait (30 seconds when idle),
// and on a loaded machine the waking thread is preempted there often enough to lose most closes.
// So only the window thread talks to the X server, and the others wake it through a descriptor
// of its own that the wait watches beside the connection.
namespace folionix::ui::native {

// From any thread, at any time (before the window exists and after it is gone too).
void wake_window() noexcept;

// On the window thread: returns once the window system has an event, a wake came, or `timeout`
// seconds passed (none: no bound), then lets GLFW take the window system's events.
void wait_for_window_events(std::optional<double> timeout);

}  // namespace folionix::ui::native

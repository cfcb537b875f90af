// FOLIONIX_ALONE: Xlib's header defines macros (None, Bool, Status) that other files' names meet.
#include "ui/window/native/window_wake.hpp"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// GLFW's native-access header also pulls in the RandR extension's headers, which the build
// does not need otherwise; the X11 entry points are declared here as that header does.
extern "C" Display* glfwGetX11Display(void);
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace folionix::ui::native {
namespace {

// Made on first use and never closed: a worker may still wake the window after it is gone.
int wake_descriptor() {
    static const int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return descriptor;
}

void take_wakes(int descriptor) {
    std::uint64_t count = 0;
    while (::read(descriptor, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

}  // namespace

void wake_window() noexcept {
    const int descriptor = wake_descriptor();
    if (descriptor < 0) {
        glfwPostEmptyEvent();  // no descriptor to be had: GLFW's own wake, race and all
        return;
    }
    const std::uint64_t one = 1;
    while (::write(descriptor, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void wait_for_window_events(std::optional<double> timeout) {
    const int descriptor = wake_descriptor();
    Display* display = glfwGetX11Display();
    if (descriptor < 0 || display == nullptr) {
        if (timeout) {
            glfwWaitEventsTimeout(*timeout);
        } else {
            glfwWaitEvents();
        }
        return;
    }
    // XPending also counts the events this thread's own requests of the last frame read into
    // Xlib's queue: those would wake no poll of the socket.
    if (XPending(display) == 0) {
        pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {descriptor, POLLIN, 0}};
        timespec bound{};
        if (timeout) {
            const double seconds = std::max(0.0, *timeout);
            bound.tv_sec = static_cast<std::time_t>(seconds);
            bound.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
        }
        // A signal ends the wait early; the frame that follows costs nothing.
        ::ppoll(watched, 2, timeout ? &bound : nullptr, nullptr);
    }
    take_wakes(descriptor);
    glfwPollEvents();
}

}  // namespace folionix::ui::native

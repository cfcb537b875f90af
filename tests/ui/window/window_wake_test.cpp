// FOLIONIX_ALONE: Xlib's header defines macros (None, Bool, Status) that other files' names meet.
#include "ui/window/native/window_wake.hpp"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// GLFW's native-access header also pulls in the RandR extension's headers, which the build
// does not need otherwise; the X11 entry points are declared here as that header does.
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/xvfb_display.hpp"

namespace folionix::ui::native {
namespace {

template <typename Body>
double seconds_taken(Body body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A window of its own on a private X server, with what it had at creation already taken.
class WindowWake : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xvfb_.display()) GTEST_SKIP() << "Xvfb is not available";
        ::setenv("DISPLAY", xvfb_.display()->c_str(), 1);
        ASSERT_TRUE(glfwInit());
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window_ = glfwCreateWindow(64, 64, "wake", nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        display_ = glfwGetX11Display();
        wait_for_window_events(0.0);
    }
    void TearDown() override {
        if (window_ != nullptr) glfwDestroyWindow(window_);
        glfwTerminate();
    }

    // What a window manager sends for Alt+F4, from a connection of its own; the server has it
    // when this returns.
    void send_close() {
        Display* manager = XOpenDisplay(xvfb_.display()->c_str());
        ASSERT_NE(manager, nullptr);
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = glfwGetX11Window(window_);
        close.xclient.message_type = XInternAtom(manager, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(manager, "WM_DELETE_WINDOW", False));
        XSendEvent(manager, close.xclient.window, False, NoEventMask, &close);
        XSync(manager, False);
        XCloseDisplay(manager);
    }

    // Waits until the close is taken; other events and stray wakes may end a wait before it.
    double seconds_to_close() {
        return seconds_taken([this] {
            for (int i = 0; i < 100 && !glfwWindowShouldClose(window_); ++i)
                wait_for_window_events(10.0);
        });
    }

    folionix::testing::XvfbDisplay xvfb_;
    GLFWwindow* window_ = nullptr;
    Display* display_ = nullptr;
};

// The waking thread must not flush the window's connection: the flush reads the window manager's
// close into Xlib's queue behind the back of a window thread sleeping on the socket.
TEST_F(WindowWake, AWakeFromAnotherThreadSendsTheWindowSystemNothing) {
    const unsigned long next_request = XNextRequest(display_);
    std::thread([] { wake_window(); }).join();
    EXPECT_EQ(XNextRequest(display_), next_request);
    EXPECT_LT(seconds_taken([] { wait_for_window_events(10.0); }), 5.0);
    // The wake was taken with it: the next wait runs its time.
    EXPECT_GE(seconds_taken([] { wait_for_window_events(0.05); }), 0.04);
}

TEST_F(WindowWake, TheWindowManagersCloseEndsTheWait) {
    send_close();
    EXPECT_LT(seconds_to_close(), 5.0);
    EXPECT_TRUE(glfwWindowShouldClose(window_));
}

// A close this thread's own requests already read into the queue leaves nothing on the socket
// to wake a poll.
TEST_F(WindowWake, ACloseAlreadyInTheQueueIsNotSleptOn) {
    send_close();
    for (int i = 0; i < 500 && XEventsQueued(display_, QueuedAfterReading) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(XQLength(display_), 0);
    EXPECT_LT(seconds_to_close(), 5.0);
    EXPECT_TRUE(glfwWindowShouldClose(window_));
}

}  // namespace
}  // namespace folionix::ui::native

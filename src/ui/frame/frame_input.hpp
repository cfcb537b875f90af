#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/frame/window_frame.hpp"

// What one frame of the window brings in and what the frame asks of the window, kept apart from
// the toolkit so that the frame logic runs (and is tested) without a display.
namespace folionix::ui {

// Modifier bits of a key event (the same bits as GLFW's).
enum Mod : std::uint8_t { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModSuper = 8 };

struct KeyEvent {
    int key = 0;  // GLFW key code
    std::uint8_t mods = 0;
    bool pressed = true;  // false: released
    bool consumed = false;
};

// A file dropped on the window: the toolkit gives a path, and bytes only for in-memory drops.
struct DroppedItem {
    std::optional<std::string> path;
    std::optional<std::vector<std::uint8_t>> bytes;
};

struct WheelEvent {
    double x = 0;
    double y = 0;  // in wheel lines
};

// The window system's platform, numbered as the toolkit lists them.
enum class Platform : std::uint8_t { Unknown = 0, Android = 1, Ios = 2, Unix = 3, Mac = 4, Windows = 5 };

constexpr Platform host_platform() {
#if defined(__APPLE__)
    return Platform::Mac;
#elif defined(_WIN32)
    return Platform::Windows;
#elif defined(__ANDROID__)
    return Platform::Android;
#elif defined(__unix__)
    return Platform::Unix;
#else
    return Platform::Unknown;
#endif
}

struct FrameInput {
    double time = 0;  // seconds of frame time
    Platform platform = host_platform();
    std::vector<KeyEvent> keys;
    std::vector<DroppedItem> dropped;
    std::vector<WheelEvent> wheel;
    std::uint8_t held_mods = 0;  // modifiers held now
    std::uint64_t toolkit_pass = 0;  // the toolkit's count of passes, this frame's included
    bool space_held = false;
    bool close_requested = false;  // the window was asked to close this frame
    bool focused = true;
    bool minimised = false;
    bool text_input_focused = false;  // a text field has keyboard focus
    bool copy_event = false;
    float pointer_x = 0;
    float pointer_y = 0;
    float window_height = 920;
    std::optional<bool> platform_dark;  // the platform's theme, when it says
    std::optional<float> native_pixels_per_point;
    // The window system's state of the window; none where it does not say.
    std::optional<bool> window_maximised;
    std::optional<bool> window_full_screen;
    // The window's inner size and its monitor's size, in points; none until the window system
    // reports them.
    std::optional<std::pair<float, float>> window_inner_size;
    std::optional<std::pair<float, float>> monitor_size;

    // Consumes the first press of `key` with exactly the asked Ctrl state; Alt and Shift must be
    // held when asked for and are ignored otherwise.
    bool consume_key(int key, std::uint8_t mods);
    // Looks at a press without consuming it; the same matching as `consume_key`.
    bool has_press(int key, std::uint8_t mods) const;
    // A press of `key` with exactly these modifiers among Ctrl, Alt and Shift.
    bool has_exact_press(int key, std::uint8_t mods) const;
    // Consumes the first such press: a command's shortcut takes only its own combination, so a
    // held Shift or Alt never turns another key into it.
    bool consume_exact_key(int key, std::uint8_t mods);
};

// What the frame asks the window to do after it.
struct WindowCommands {
    bool close = false;         // close the window (a close request then follows)
    bool cancel_close = false;  // keep the window open despite this frame's close request
    std::optional<bool> fullscreen;
    std::optional<std::string> title;
    std::optional<bool> decorations;
    bool minimise = false;
    std::optional<bool> maximised;  // set the maximised state
    std::optional<frame::FrameDragStep> frame_drag;  // a drag on the window's own frame
    std::optional<std::pair<float, float>> inner_size;  // resize the window's inner area (points)
    bool repaint = false;
    std::optional<double> repaint_after;  // seconds; the earliest request wins

    void request_repaint_after(double seconds) {
        if (!repaint_after || seconds < *repaint_after) repaint_after = seconds;
    }
};

}  // namespace folionix::ui

#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "ui/theme/zoom.hpp"

namespace folionix::ui::theme {

// What the window shows of the appearance settings between frames — theme, fonts, interface
// zoom, scroll speed, motion — and the toolkit's side of them, installed by the window.
// A zoom factor recorded for one toolkit pass.
struct WheelZoom {
    std::uint64_t pass = 0;
    float factor = 1;
};

struct State {
    bool fonts_installed = false;
    std::uint8_t font_variant = 0;
    bool fonts_rebuild = false;  // the script variant changed: the window installs new fonts
    // How far the installed fallback faces are: 0 not needed yet, 1 being read, 2 read,
    // 3 installed in the interface fonts.
    std::uint8_t installed_fallbacks = 0;
    // Whether the last changed frame drew the missing-glyph sign; looked at only while the
    // automation channel is open, for the tests that drive the window.
    bool drew_missing_glyph = false;
    bool dark = false;
    std::optional<bool> platform_dark;  // the platform's theme at the last frame, when it said
    float auto_scale = 1;
    std::optional<float> applied_zoom;
    float scroll_line_points = 100;  // the toolkit's line-scroll speed as last set
    std::function<std::optional<bool>()> motion_probe;  // reduced motion, or no answer
    double motion_probe_at = -std::numeric_limits<double>::infinity();
    bool reduced_motion = false;
    bool animations_on = true;
    // The Ctrl+wheel zoom the frame's update took from the wheel, with the toolkit pass it was
    // taken in; none before the first wheel zoom.
    std::optional<WheelZoom> wheel_zoom;

    std::function<void(bool dark)> apply_theme;
    ZoomControl* zoom_control = nullptr;
    std::function<void(bool on)> set_animations;
};

}  // namespace folionix::ui::theme

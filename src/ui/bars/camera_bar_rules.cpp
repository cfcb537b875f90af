/*
 * Stateless rules over CameraTool: choose_mode changes only the chosen mode, which wants_reenhance
 * compares with last_mode.
 */
#include "ui/bars/camera_bar_rules.hpp"

namespace folionix::ui::camera {

bool wants_reenhance(const CameraTool& tool, const BarFrameInput& input) {
    if (!input.mode_changed && !input.drag_ended && !input.changed_undragged) return false;
    // Dragging from 50 to 70 and back asks for nothing.
    return tool.mode != tool.last_mode || tool.level != tool.last_level;
}

bool cleanup_enabled(bool allowed, std::uint8_t mode) {
    return allowed && mode != colour_mode::original;
}

bool choose_mode(CameraTool& tool, std::uint8_t mode) {
    if (mode >= colour_mode::count || mode == tool.mode) return false;
    tool.mode = mode;
    return true;
}

}  // namespace folionix::ui::camera

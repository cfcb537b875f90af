#pragma once

#include <cstdint>

#include "ui/bars/camera_tool.hpp"

// What the camera page enhancement bar decides, apart from drawing it.
namespace folionix::ui::camera {

// How the clean-up slider and the mode buttons were used in one frame.
struct BarFrameInput {
    bool mode_changed = false;        // a mode button other than the current one was clicked
    bool drag_ended = false;          // the slider was let go after a change
    bool changed_undragged = false;   // the slider's value changed without a drag (keys, a click)
};

// The page is enhanced again once per change the user finishes: a drag counts when it ends,
// and only when the choice differs from the enhancement now in the document.
bool wants_reenhance(const CameraTool& tool, const BarFrameInput& input);

// The clean-up slider means nothing for the untouched photo.
bool cleanup_enabled(bool allowed, std::uint8_t mode);

// A clicked mode button's effect: true when the mode changed.
bool choose_mode(CameraTool& tool, std::uint8_t mode);

}  // namespace folionix::ui::camera

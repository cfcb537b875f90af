#pragma once

#include <optional>

namespace folionix::ui {

// What the zoom needs of the window toolkit.
class ZoomControl {
public:
    virtual ~ZoomControl() = default;
    // Switches off the toolkit's own shortcuts that enlarge or shrink the whole interface.
    virtual void disable_keyboard_zoom() = 0;
    virtual float zoom_factor() const = 0;
    virtual void set_zoom_factor(float factor) = 0;
};

// Applies the factor when it differs from the one applied last; the first call also switches off
// the toolkit's keyboard zoom.
void apply_zoom(ZoomControl& toolkit, float factor, std::optional<float>& applied);

}  // namespace folionix::ui

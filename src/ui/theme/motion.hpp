#pragma once

#include <imgui.h>

// The hover and press factors that the program's own widgets blend their colours with, and the
// one switch that turns every interface animation on or off.
namespace folionix::ui::theme {

inline constexpr float hover_seconds = 0.12f;
inline constexpr float press_seconds = 0.06f;

// One animated factor between frames: `progress` runs linearly from 0 to 1 towards 1 (and back
// towards 0) over the duration; the factor shown is progress eased out, t × (2 − t).
struct MotionStep {
    float progress = 0;
    float factor = 0;
    bool moving = false;  // not yet at its target: the window draws another frame
};
MotionStep advance_motion(float progress, bool on, float dt, float seconds, bool animate);

struct Interaction {
    float hover = 0;
    float press = 0;
};
// The factors of the widget `id`: hover targets 1 while it is hovered or held, press while held.
// Each lives in the toolkit's per-id memory under its own salt, so the two never share a state.
Interaction interaction_animation(ImGuiID id, bool hovered, bool held);

// The eased factor of the transition `key` towards `on` over `seconds`, kept in the toolkit's
// per-id memory like the hover and press factors, and following the same switch.
float transition_factor(ImGuiID key, bool on, float seconds);

// Whether interface animations run; the frame sets it from the animation-effects setting (and,
// for "system", from the desktop's own answer). Off, every factor jumps to its target. Gives
// whether they ran before, so a caller that changes it for a while can put it back.
bool apply_animation_effects(bool enabled);
// True once after a frame in which some factor was still moving.
bool take_animation_pending();

}  // namespace folionix::ui::theme

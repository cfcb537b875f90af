/*
 * Advances animation factors that live in the current window's ImGui storage between frames. Each
 * request moves one factor's linear progress by the frame's time, saves it and returns the eased
 * value. A factor still short of its target also raises a shared flag, which stays up until it is
 * read and cleared in one step.
 */
#include "ui/theme/motion.hpp"

#include <algorithm>
#include <utility>

namespace folionix::ui::theme {

namespace {

constexpr ImGuiID hover_salt = 0x686f7672;
constexpr ImGuiID press_salt = 0x70726573;

bool enabled = true;
bool pending = false;

float ease_out(float t) { return t * (2 - t); }

float animated(ImGuiID key, bool on, float seconds) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const MotionStep step = advance_motion(storage->GetFloat(key, 0.0f), on,
                                           ImGui::GetIO().DeltaTime, seconds, enabled);
    storage->SetFloat(key, step.progress);
    pending = pending || step.moving;
    return step.factor;
}

}  // namespace

MotionStep advance_motion(float progress, bool on, float dt, float seconds, bool animate) {
    const float target = on ? 1.0f : 0.0f;
    // The negated comparisons also catch NaN, so unusable stored progress or timing lands on the
    // target.
    if (!animate || !(seconds > 0) || !(dt > 0) || !(progress >= 0 && progress <= 1)) {
        progress = target;
    } else {
        // With 0.03 s of 0.12 s, progress goes from 0 to 0.25 and the factor to 0.4375.
        const float delta = dt / seconds;
        progress = on ? std::min(1.0f, progress + delta) : std::max(0.0f, progress - delta);
    }
    return {progress, ease_out(progress), progress != target};
}

Interaction interaction_animation(ImGuiID id, bool hovered, bool held) {
    return {animated(id ^ hover_salt, hovered || held, hover_seconds),
            animated(id ^ press_salt, held, press_seconds)};
}

float transition_factor(ImGuiID key, bool on, float seconds) { return animated(key, on, seconds); }

bool apply_animation_effects(bool on) { return std::exchange(enabled, on); }
bool take_animation_pending() { return std::exchange(pending, false); }

}  // namespace folionix::ui::theme

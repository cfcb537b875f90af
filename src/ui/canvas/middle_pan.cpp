/*
 * Scrolls the view by dragging with the middle button, one frame at a time. middle_pan_seen
 * gathers the frame's pointer state from ImGui, middle_pan_input advances the MiddlePan record and
 * returns the scroll delta, and paint_pan_feedback then sets the cursor from that record, so it
 * has to run after the input step.
 */
#include "ui/canvas/middle_pan.hpp"

#include <imgui.h>

#include <cmath>

#include "ui/canvas/canvas_cursor.hpp"

namespace folionix::ui::canvas {

ScreenPoint middle_pan_input(MiddlePan& pan, const MiddlePanInput& input, ScreenRect visible_view) {
    // Reads `active` before it is updated, so the frame that ends a pan still counts as engaged
    // and the cursor is given back.
    pan.engaged = input.press.has_value() || input.released || pan.active || input.held;
    if (!input.window_has_pointer) {
        pan.active = false;
        pan.last = {};
        return {};
    }
    if (input.press && !pan.active && !input.other_interaction && input.view_on_top &&
        visible_view.contains(*input.press)) {
        // Starting from the press point counts movement made within the same frame: a press at
        // (100, 100) with the pointer now at (104, 98) gives (4, -2).
        pan.active = true;
        pan.last = *input.press;
    }
    if (!pan.active || !input.pointer)
        return {};
    const ScreenPoint delta{input.pointer->x - pan.last.x, input.pointer->y - pan.last.y};
    pan.last = *input.pointer;
    // Cleared after the delta is taken, so the movement of the release frame still scrolls.
    pan.active = input.held;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y))
        return {};
    return delta;
}

MiddlePanInput middle_pan_seen(bool view_on_top) {
    const ImGuiIO& io = ImGui::GetIO();
    MiddlePanInput seen;
    if (ImGui::IsMousePosValid(&io.MousePos)) seen.pointer = ScreenPoint{io.MousePos.x, io.MousePos.y};
    // ImGui keeps this position after the click, hence the check that the click belongs to this
    // frame.
    const ImVec2 at = io.MouseClickedPos[ImGuiMouseButton_Middle];
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Middle) && std::isfinite(at.x) && std::isfinite(at.y))
        seen.press = ScreenPoint{at.x, at.y};
    seen.released = ImGui::IsMouseReleased(ImGuiMouseButton_Middle);
    seen.held = ImGui::IsMouseDown(ImGuiMouseButton_Middle);
    seen.window_has_pointer = seen.pointer.has_value();
    seen.view_on_top = view_on_top;
    seen.other_interaction = ImGui::IsAnyItemActive();
    return seen;
}

bool paint_pan_feedback(const MiddlePan& pan) {
    if (pan.active) {
        apply_canvas_cursor(PointerShape::Grabbing);
        return true;
    }
    // The frame the pan ends gives the pointer back to the toolkit.
    if (pan.engaged) apply_canvas_cursor(std::nullopt);
    return false;
}

}  // namespace folionix::ui::canvas

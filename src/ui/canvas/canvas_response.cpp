#include "ui/canvas/canvas_response.hpp"

#include <imgui.h>

#include <cmath>

namespace folionix::ui::canvas {
namespace {

// The last primary press the window saw and the frame it arrived before; only that frame uses
// it, so a press the toolkit got some other way (automation) keeps the frame's own modifiers.
struct NotedPress {
    Modifiers held;
    int frame = -1;
};
NotedPress noted_press;

}  // namespace

void note_primary_press(Modifiers held) {
    // Events are read before the next frame begins: the press belongs to the frame after this.
    noted_press = {held, ImGui::GetFrameCount() + 1};
}

bool drag_begins(float distance, double held, float threshold) {
    return distance > threshold || held >= drag_hold_seconds;
}

CanvasInput read_canvas_response(ResponseMemory& memory, double now, bool active) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasInput in;
    in.time = now;
    in.time_step = io.DeltaTime;
    if (ImGui::IsMousePosValid()) in.pointer = ScreenPoint{io.MousePos.x, io.MousePos.y};
    const bool hovered = ImGui::IsItemHovered();
    in.hovered = hovered;
    // Linux has no separate command key: Ctrl plays its part.
    in.modifiers = {io.KeyShift, io.KeyCtrl, io.KeyAlt, io.KeyCtrl};
    in.primary_down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    in.primary_pressed = active && hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    in.primary_released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    in.any_button_down = ImGui::IsAnyMouseDown();
    if (in.primary_pressed) {
        in.press_position = in.pointer;
        in.press_modifiers =
            noted_press.frame == ImGui::GetFrameCount() ? noted_press.held : in.modifiers;
    }
    if (in.primary_down || in.primary_released) {
        const ImVec2 origin = io.MouseClickedPos[ImGuiMouseButton_Left];
        in.press_origin = ScreenPoint{origin.x, origin.y};
    }
    const bool item_active = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
    bool dragging = false;
    if (item_active && in.primary_down && in.press_origin && in.pointer) {
        const float distance = std::hypot(in.pointer->x - in.press_origin->x,
                                          in.pointer->y - in.press_origin->y);
        dragging = memory.dragging ||
                   drag_begins(distance, io.MouseDownDuration[ImGuiMouseButton_Left],
                               io.MouseDragThreshold);
    } else if (item_active && ImGui::IsMouseDragging(ImGuiMouseButton_Left, io.MouseDragThreshold)) {
        // The press and the release arrived in one frame, far apart.
        dragging = true;
    }
    in.drag_started = dragging && !memory.dragging;
    in.dragged = dragging;
    in.drag_stopped = (memory.dragging || dragging) && !in.primary_down;
    in.clicked = active && ImGui::IsItemDeactivated() && in.primary_released && !memory.dragging &&
                 !dragging;
    const int count = io.MouseClickedCount[ImGuiMouseButton_Left];
    in.double_clicked = active && hovered && count == 2;
    in.triple_clicked = active && hovered && count >= 3;
    in.secondary_clicked = active && hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    in.double_click_delay = io.MouseDoubleClickTime;
    in.click_distance = io.MouseDoubleClickMaxDist;
    memory.dragging = dragging && in.primary_down;
    return in;
}

}  // namespace folionix::ui::canvas

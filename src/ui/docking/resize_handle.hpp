#pragma once

#include <array>
#include <optional>
#include <string>

#include <imgui.h>

#include "tolvo/ui/docking/geometry.hpp"

// The strip between two panels (and any other edge the user drags to resize): a thin visible
// strip that is easier to catch than it looks, moved by the pointer or, once focused, by the
// arrow keys in steps.
namespace folionix::ui::docking {

struct ResizeHandle {
    tolvo_ui::docking::Box rect;  // the visible strip
    ImGuiID id = 0;
    std::string label;
    bool vertical = false;  // false: separates left from right and moves horizontally
    float grab_margin = 3;  // added on both sides along the moving direction
    float step = 8;         // points per arrow key press
    std::optional<std::array<float, 3>> range;  // current value, minimum, maximum
    ImU32 hover_colour = 0;
    ImU32 drag_colour = 0;
    ImU32 focus_colour = 0;
};

struct HandleResponse {
    bool hovered = false;
    bool held = false;
    bool focused = false;
    float change = 0;  // requested this frame along the moving direction
};

// Whether the handle's measures are usable; a handle that is not senses and paints nothing.
bool handle_sound(const ResizeHandle& handle);

// One call per handle per frame.
HandleResponse resize_handle(const ResizeHandle& handle);

}  // namespace folionix::ui::docking

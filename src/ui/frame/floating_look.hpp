#pragma once

#include <cstdint>

#include "ui/theme/theme.hpp"

// The floating frames over the page area: the find bar and the clean-up panel at its top-right
// corner, and the tool palette at its top-left. Each is a raised surface with a thin outline,
// rounded corners and a soft shadow below; they differ in where they sit and how much room they
// leave around their content.
namespace folionix::ui::frame {

enum class FloatingKind : std::uint8_t { FindBar, CleanUpPanel, ToolPalette };

struct FloatingLook {
    theme::Color fill;
    theme::Color stroke;
    float stroke_width = 1;
    float margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    float radius = 0;
    float shadow_x = 0, shadow_y = 0, shadow_blur = 0, shadow_spread = 0;
    theme::Color shadow;
    float item_spacing = -1;  // negative: the toolkit's own spacing

    bool operator==(const FloatingLook&) const = default;
};

FloatingLook floating_look(FloatingKind kind, const theme::Palette& palette);

// Where a frame sits in the page area [left, top, right, bottom]: the point and which corner of
// the frame is pinned to it (0, 0 top-left; 1, 0 top-right).
struct FloatingPlace {
    float x = 0, y = 0;
    float pivot_x = 0, pivot_y = 0;

    bool operator==(const FloatingPlace&) const = default;
};

FloatingPlace floating_place(FloatingKind kind, float left, float top, float right, float bottom);

// The palette is hidden in the reading workspace, which shows the pages alone.
bool shows_tool_palette(std::uint8_t workspace_mode);

}  // namespace folionix::ui::frame

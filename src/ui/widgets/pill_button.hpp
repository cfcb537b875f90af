#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

// The rounded push button of dialogs and panels: filled with the accent (primary) or outlined
// (secondary), its colours blended by the animated hover and press factors, its label sinking by
// up to a point while pressed.
namespace folionix::ui::widgets {

inline constexpr float pill_label_points = 12.5f;  // "medium"
inline constexpr float pill_padding = 26;          // added to the label's width
inline constexpr float pill_height = 28;
// The pill with an icon: 12 points, a 16-point icon, 6 points, the label, 12 points.
inline constexpr float pill_icon_padding = 46;
inline constexpr float pill_icon_height = 30;
inline constexpr float pill_icon_left = 12;
inline constexpr float pill_icon_side = 16;
inline constexpr float pill_icon_label_left = 34;

// Width of a pill button showing `text`, measured in the button's font.
float pill_width(std::string_view text);

// Draws a pill button at the cursor showing `text` (already translated) and records it as a
// button. The id comes from the current id stack and `id_text`. True when it was clicked (by
// pointer, keyboard or the automation channel).
bool pill_button(std::string_view id_text, std::string_view text, bool primary);

// The pill with room for an icon before its label; the caller paints the icon in `ink` with its
// box's top-left corner at `icon_at` (which sinks with the label).
struct PillButton {
    bool clicked = false;
    bool shown = false;  // false when the button was clipped away and nothing was drawn
    ImVec2 icon_at;
    std::uint32_t ink = 0;  // the label's colour, packed
};
PillButton pill_with_icon_room(std::string_view id_text, std::string_view text, bool primary);

}  // namespace folionix::ui::widgets

#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

// The rounded push button of dialogs and panels.
namespace folionix::ui::widgets {

inline constexpr float pill_padding = 26;  // added to the text width
inline constexpr float pill_height = 28;

// Width of a pill button whose text is `text_width` wide.
constexpr float pill_width(float text_width) {
    return text_width + pill_padding;
}

// Draws a pill button at the cursor showing `text` (already translated) and records it as a
// button. The id comes from the current id stack and `id_text`. `primary` fills it with the
// accent colour. True when it was clicked (by pointer, keyboard or the automation channel).
bool pill_button(std::string_view id_text, std::string_view text, bool primary);

// A pill button with `leading` points of room before its text, where the caller draws an icon.
struct PillButton {
    bool clicked = false;
    bool shown = false;  // false when the button was clipped away and nothing was drawn
    ImVec2 min;
    ImVec2 max;
    std::uint32_t ink = 0;  // the text's colour, for what the caller draws in the room
};
PillButton pill_button_with_room(std::string_view id_text, std::string_view text, bool primary,
                                 float leading);

}  // namespace folionix::ui::widgets

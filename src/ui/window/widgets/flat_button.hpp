#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/widgets/icon_button.hpp"

// The flat buttons of the title rows and the organise view's header: no frame, a soft fill
// while hovered or pressed.
namespace folionix::ui::chrome {

// The packed colour of a premultiplied theme colour.
ImU32 straight_colour(theme::Color premultiplied);

// A flat button of this size at the cursor, showing the hand while hovered: its rectangle,
// whether it was clicked and its hover and press feedback; none when it is clipped away.
struct FlatButton {
    ImRect rect;
    bool pressed = false;
    theme::Interaction feedback;
};
std::optional<FlatButton> flat_button(ImGuiID id, float width, float height);

// A flat button of an icon and a label ("medium" 13 points), as wide as the label plus 38 points:
// 6 points, an 18-point icon box, 6 points, the label, 8 points. No fill at rest. Listed for
// automation under its label, or under `name` where the short label needs its context.
float icon_text_button_width(std::string_view label);
bool icon_text_button(const char* id_text, std::string_view icon, const std::string& label,
                      float height, std::string_view name = {});

}  // namespace folionix::ui::chrome

#include "ui/window/widgets/pill_icon_button.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::widgets {

bool pill_icon_button(std::string_view id_text, std::string_view icon, std::string_view text,
                      bool primary) {
    const PillButton button =
        pill_button_with_room(id_text, text, primary, pill_icon_side + pill_icon_gap);
    if (!button.shown) return false;
    // The icon takes the text's ink, faded with it when the button is disabled.
    ImVec4 tint = ImGui::ColorConvertU32ToFloat4(button.ink);
    tint.w *= ImGui::GetStyle().Alpha;
    const float left = button.min.x + pill_padding / 2;
    const float middle = (button.min.y + button.max.y) / 2;
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(left, middle - pill_icon_side / 2),
                      ImVec2(left + pill_icon_side, middle + pill_icon_side / 2), icon,
                      pill_icon_side, ImGui::ColorConvertFloat4ToU32(tint));
    return button.clicked;
}

bool gated_pill_icon_button(bool enabled, std::string_view icon, std::string_view label,
                            bool primary) {
    bool clicked = false;
    gated(enabled, [&] { clicked = pill_icon_button(label, icon, i18n::tr(label), primary) && enabled; });
    return clicked;
}

}  // namespace folionix::ui::widgets

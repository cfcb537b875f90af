#include "ui/window/widgets/pill_icon_button.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::widgets {

bool pill_icon_button(std::string_view id_text, std::string_view icon, std::string_view text,
                      bool primary) {
    const PillButton button = pill_with_icon_room(id_text, text, primary);
    if (!button.shown) return false;
    // The icon takes the label's ink, faded with it when the button is disabled.
    icons::paint_icon(*ImGui::GetWindowDrawList(), button.icon_at,
                      ImVec2(button.icon_at.x + pill_icon_side, button.icon_at.y + pill_icon_side),
                      icon, 15, button.ink);
    return button.clicked;
}

bool gated_pill_icon_button(bool enabled, std::string_view icon, std::string_view label,
                            bool primary) {
    bool clicked = false;
    enabled_group(enabled, [&] { clicked = pill_icon_button(label, icon, i18n::tr(label), primary) && enabled; });
    return clicked;
}

}  // namespace folionix::ui::widgets

/*
 * Draws one switcher button through the shared icon button, adds the badge dot over it, and passes
 * a click on to the code that shows or hides its page.
 */
#include "ui/window/menus/small_buttons.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/menus/side_panel_button.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::widgets {

using menus::side_panel_button_side;

void side_panel_button(settings::App& app, theme::Color badge, settings::SidePanel page,
                       std::string_view icon, std::string_view english, bool badge_on) {
    using namespace menus;
    const bool selected = side_panel_selected(app, page);
    // Read before the button moves the cursor on. The dot's centre is measured from this corner:
    // with a side of 34 it lies 26 right and 8 down.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked =
        icons::icon_button(english, icon, side_panel_button_side, i18n::tr(english), selected);
    if (!selected && badge_on) {
        ImGui::GetWindowDrawList()->AddCircleFilled(
            ImVec2(at.x + side_panel_button_side - 8, at.y + 8), 3, theme::packed(badge));
    }
    if (clicked) side_panel_click(app, page, selected);
}

}  // namespace folionix::ui::widgets

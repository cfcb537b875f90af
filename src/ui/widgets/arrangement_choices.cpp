/*
 * Draws one submenu's entries by filtering the shared list of arrangement choices, in that list's
 * order, and hands a click back through `chosen`, which is left alone when nothing is clicked.
 */
#include "ui/widgets/arrangement_choices.hpp"

#include <imgui.h>

#include <string>

#include "i18n/lookup.hpp"
#include "ui/menus/context_menus.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

void arrangement_choices(std::string_view submenu, bool enabled, std::optional<std::uint8_t>& chosen) {
    for (const menus::ArrangeChoice& choice : menus::arrange_choices()) {
        if (choice.submenu != submenu) continue;
        // The toolkit does not show what follows "##" but counts it in the item's id, so two
        // entries whose translations are equal stay distinct.
        const std::string label =
            std::string(i18n::tr(choice.label)) + "##arrange" + std::to_string(choice.value);
        if (menu_item(label.c_str(), nullptr, false, enabled)) {
            chosen = choice.value;
            ImGui::CloseCurrentPopup();
        }
    }
}

}  // namespace folionix::ui::widgets

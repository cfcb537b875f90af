/*
 * Turns the arrange choices into menu rows and a clicked row into the one pending edit. The three
 * canvas functions each name a submenu, arrange_submenu picks the rows belonging to it, and
 * menu_choice draws a row and handles its click.
 */
#include "ui/window/menus/field_menu.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/forms/field_arrange.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::menus {

bool menu_choice(FieldMenuContext& context, const ArrangeChoice& choice) {
    // Labels repeat across submenus ("Vertically"), so the value keeps rows apart.
    const std::string id =
        std::string(i18n::tr(choice.label)) + "##arrange" + std::to_string(choice.value);
    // A row that is not clicked leaves the pending edit untouched.
    if (!widgets::menu_item(id.c_str(), nullptr, false, context.may_modify)) return false;
    const ui::forms::FieldSelection& selection = context.selection;
    context.pending.reset();
    if (selection.primary) {
        context.pending = ui::forms::arrange_fields(context.fields, *selection.primary, selection.others,
                                                 static_cast<ui::forms::ArrangeChoice>(choice.value));
    }
    ImGui::CloseCurrentPopup();
    return true;
}

// The loop goes on after a click, so the rows below it are still drawn in that frame.
bool arrange_submenu(FieldMenuContext& context, std::string_view submenu) {
    bool clicked = false;
    for (const ArrangeChoice& choice : arrange_choices()) {
        if (choice.submenu == submenu && menu_choice(context, choice)) clicked = true;
    }
    return clicked;
}

}  // namespace folionix::ui::menus

namespace folionix::ui::canvas {

// The name is compared exactly with each choice's submenu and is not translated; a different
// spelling would match no rows.
bool align_choices(menus::FieldMenuContext& context) {
    return menus::arrange_submenu(context, "Align");
}

bool distribute_choices(menus::FieldMenuContext& context) {
    return menus::arrange_submenu(context, "Distribute");
}

bool same_size_choices(menus::FieldMenuContext& context) {
    return menus::arrange_submenu(context, "Set Fields to Same Size");
}

}  // namespace folionix::ui::canvas

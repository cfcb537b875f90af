#include "ui/window/overlays/field_popups.hpp"

#include <imgui.h>

#include "ui/menus/popup_rules.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::forms_ui {

void choices_popup_body(float field_width, const widgets::ChoiceField& field,
                        theme::Color heading, ChoicesPick& pick) {
    const float width = menus::choices_popup_width(field_width);
    // The popup area has no padding of its own: the texts keep clear of its left edge.
    const float inset = ImGui::GetStyle().FramePadding.x / 2;
    ImGui::Indent(inset);
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(heading));
    widgets::label(field.full_name);
    ImGui::PopStyleColor();
    ImGui::Unindent(inset);
    const float height = menus::choices_list_height(
        field.options.size(), ImGui::GetTextLineHeight(), ImGui::GetStyle().ItemSpacing.y);
    // The list is a child window of its own, so it scrolls without moving the heading.
    if (widgets::begin_child("##form-choices-list", ImVec2(width, height))) {
        ImGui::Indent(inset);
        widgets::choice_options_list(field, pick.edit, pick.chosen);
        ImGui::Unindent(inset);
    }
    widgets::end_child();
}

}  // namespace folionix::ui::forms_ui

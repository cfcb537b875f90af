/*
 * Draws both fill controls for one frame and writes a click into the caller's slot. The ID, group
 * and style calls must stay paired around them.
 */
#include "ui/menus/fill_choice.hpp"

#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::menus {

void fill_choice(const char* id, const std::optional<Rgb8>& current,
                 std::optional<FillPick>& slot) {
    ImGui::PushID(id);
    ImGui::BeginGroup();
    const std::string shown(i18n::tr("No fill"));
    // ImGui hides what follows "##" and uses it only for the ID, so the width below is measured
    // from the shown text alone.
    const std::string label = shown + "##no-fill";
    const float width = ImGui::CalcTextSize(shown.c_str()).x + ImGui::GetStyle().FramePadding.x * 4;
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    const bool none_clicked =
        widgets::selectable(label.c_str(), !current.has_value(), 0,
                            ImVec2(width, ImGui::GetFrameHeight()));
    ImGui::PopStyleVar();
    if (none_clicked)
        slot = FillPick{};
    Rgb8 colour = current.value_or(Rgb8{255, 255, 255});
    if (widgets::colour_button("##fill-colour", i18n::tr("Fill colour"), colour))
        slot = FillPick{colour};
    ImGui::EndGroup();
    ImGui::PopID();
}

}  // namespace folionix::ui::menus

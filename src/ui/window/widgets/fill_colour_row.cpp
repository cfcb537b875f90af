#include "ui/window/widgets/fill_colour_row.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"

namespace folionix::ui::widgets {

FillChange fill_colour_row(const std::optional<Rgb>& current, std::vector<Rgb>& recent) {
    FillChange change;
    const std::string no_fill = std::string(i18n::tr("No fill")) + "##no-fill";
    if (selectable(no_fill.c_str(), !current)) change = std::optional<Rgb>{};
    if (const auto picked = colour_picker("fill-colour", current, recent)) change = picked;
    return change;
}

FillChange property_row(const std::optional<Rgb>& current, std::vector<Rgb>& recent) {
    ImGui::PushOverrideID(ImHashStr("fill-colour-row"));
    ImGui::BeginGroup();
    const FillChange change = fill_colour_row(current, recent);
    ImGui::EndGroup();
    ImGui::PopID();
    return change;
}

}  // namespace folionix::ui::widgets

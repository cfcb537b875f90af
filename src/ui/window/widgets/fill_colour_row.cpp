#include "ui/window/widgets/fill_colour_row.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/comment_style_menus.hpp"

namespace folionix::ui::widgets {

namespace {

// "No fill" is a button of its own, not one of the swatches: while the object has no fill it
// wears the highlight the swatch of the current colour wears otherwise.
bool no_fill_button(bool selected) {
    const std::string label = std::string(i18n::tr("No fill")) + "##no-fill";
    const ImGuiID id = ImGui::GetID(label.c_str());
    if (driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetColorU32(ImGuiCol_Header));
    const bool pressed = ImGui::Button(label.c_str());
    if (selected) ImGui::PopStyleColor();
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::string(i18n::tr("No fill"));
    node.clickable = node.focusable = true;
    node.selected = selected;
    node.disabled = item_disabled();
    record_last_item(std::move(node), ImGui::IsItemFocused());
    return pressed || (driver_clicked(id) && !item_disabled());
}

}  // namespace

FillChange fill_choice(const std::optional<Rgb>& current, std::vector<Rgb>& recent) {
    FillChange change;
    if (no_fill_button(!current)) change = std::optional<Rgb>{};
    if (const auto picked = colour_picker("fill-colour", current, recent)) change = picked;
    return change;
}

FillChange property_row(const std::optional<Rgb>& current, std::vector<Rgb>& recent) {
    ImGui::PushOverrideID(ImHashStr("fill-colour-row"));
    ImGui::BeginGroup();
    const FillChange change = fill_choice(current, recent);
    ImGui::EndGroup();
    ImGui::PopID();
    return change;
}

}  // namespace folionix::ui::widgets

/*
 * Wraps the shared icon button with translated text and a disabled state that can still explain
 * itself on hover.
 */
#include "ui/window/combine/tool_button.hpp"

#include <imgui.h>

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::combine {

bool tool_button(bool enabled, std::string_view icon, std::string_view label,
                 std::string_view disabled_text, bool selected) {
    const std::string shown(i18n::tr(label));
    // The untranslated label is the id: it keeps buttons sharing "tool" apart, whatever the
    // language.
    ImGui::PushID(label.data(), label.data() + label.size());
    if (!enabled)
        ImGui::BeginDisabled();
    const bool clicked = icons::icon_button("tool", icon, 30, shown, selected) && enabled;
    if (!enabled) {
        // Ended before the tooltip, which would otherwise be drawn dimmed too.
        ImGui::EndDisabled();
        if (!disabled_text.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            widgets::tooltip(std::string(i18n::tr(disabled_text)).c_str());
    }
    ImGui::PopID();
    return clicked;
}

}  // namespace folionix::ui::combine

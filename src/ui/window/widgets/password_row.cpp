#include "ui/window/widgets/password_row.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

namespace {

// A masked field that automation finds by its label but whose text it never reads.
FieldResponse password_field(const char* id_text, std::string_view name, std::string& text) {
    const ImGuiID id = ImGui::GetID(id_text);
    if (registry().take_action(WidgetAction::Focus, id))
        ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(kPasswordFieldWidth);
    auto grow = [](ImGuiInputTextCallbackData* data) {
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            auto* target = static_cast<std::string*>(data->UserData);
            target->resize(static_cast<std::size_t>(data->BufTextLen));
            data->Buf = target->data();
        }
        return 0;
    };
    const bool changed = ImGui::InputText(id_text, text.data(), text.capacity() + 1,
                     ImGuiInputTextFlags_Password | ImGuiInputTextFlags_CallbackResize, grow,
                     &text);
    WidgetNode node;
    node.id = id;
    node.role = "TextInput";
    node.label = std::string(name);
    node.clickable = node.focusable = true;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
    outline_drawn_frame(node.role);
    registry().add(std::move(node));
    FieldResponse response{changed, ImGui::IsItemActive(), ImGui::IsItemDeactivated()};
    if (response.focused) registry().set_focus(id);
    return response;
}


}  // namespace

FieldResponse password_row(std::string_view english, std::string& text, const char* id_text) {
    label(i18n::tr(english));
    return password_field(id_text, i18n::tr(english), text);
}

}  // namespace folionix::ui::widgets

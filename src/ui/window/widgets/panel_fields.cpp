#include "ui/window/widgets/panel_fields.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/widgets/enter_press.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::panels {

bool hinted_field(const char* id, std::string_view name, std::string& text, float width,
                  bool focus) {
    ImGui::SetNextItemWidth(width);
    const ImGuiID item = ImGui::GetID(id);
    if (focus || widgets::driver_focus_asked(item))
        ImGui::SetKeyboardFocusHere();
    const std::string hint(i18n::tr(name));
    const bool enter =
        ImGui::InputTextWithHint(id, hint.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
    WidgetNode node;
    node.id = item;
    node.role = "TextInput";
    node.label = std::string(name);
    node.value = text;
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
    return enter;
}

namespace {

constexpr int text_box_max_lines = 8;

}  // namespace

bool hinted_text_box(const char* id, std::string_view name, std::string& text, float width,
                     FrameInput& input, bool plain_enter_submits, bool focus, bool hinted,
                     int min_lines) {
    const ImGuiID item = ImGui::GetID(id);
    const bool submit = widgets::take_enter_press(input, item, plain_enter_submits);
    // Given up before drawing, the box shows the caller's text again next frame (the caller
    // usually empties it), not the toolkit's copy of what was typed.
    if (submit) ImGui::ClearActiveID();
    if (focus || widgets::driver_focus_asked(item)) ImGui::SetKeyboardFocusHere();
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const float height = ImGui::GetTextLineHeight() *
                             static_cast<float>(std::clamp(lines, min_lines, std::max(min_lines, text_box_max_lines))) +
                         ImGui::GetStyle().FramePadding.y * 2;
    ImGui::InputTextMultiline(id, &text, ImVec2(width, height));
    finish_multiline_box(item, name, hinted ? i18n::tr(name) : std::string_view(), text);
    return submit;
}

void finish_multiline_box(ImGuiID item, std::string_view name, std::string_view hint,
                          const std::string& text) {
    const bool active = ImGui::IsItemActive();
    if (text.empty() && !active && !hint.empty()) {
        const std::string shown(hint);
        const ImVec2 at = ImGui::GetItemRectMin();
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + padding.x, at.y + padding.y),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled), shown.c_str());
    }
    WidgetNode node;
    node.id = item;
    node.role = "TextInput";
    node.label = std::string(name);
    node.value = text;
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), active);
}

bool tree_chevron(ImVec2 at, bool open, const std::string& what, float side, bool reacts) {
    ImGui::SetCursorScreenPos(at);
    const ImGuiID id = ImGui::GetID("##chevron");
    bool clicked = false;
    if (reacts) {
        clicked = ImGui::InvisibleButton("##chevron", ImVec2(side, side));
        clicked = widgets::driver_clicked(id) || clicked;
    } else {
        ImGui::Dummy(ImVec2(side, side));
    }
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::string(i18n::tr(open ? "Collapse" : "Expand"));
    node.description = what;
    node.clickable = reacts;
    node.disabled = !reacts;
    widgets::record_last_item(std::move(node), false);
    if (reacts && ImGui::IsItemHovered())
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const theme::Palette colours = theme::palette();
    icons::paint_icon(*ImGui::GetWindowDrawList(), at,
                      ImVec2(at.x + side, at.y + side),
                      open ? "chevron-down" : "chevron-right", 14, theme::packed(colours.icon));
    return clicked;
}

}  // namespace folionix::ui::panels

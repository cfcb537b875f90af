#include "ui/window/menus/small_buttons.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/menus/side_panel_button.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::menus {

namespace {

ImU32 text_tint() {
    // Through the style, so a disabled scope greys the picture as it greys text.
    return ImGui::GetColorU32(
        ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text)));
}

struct SwitcherPage {
    settings::SidePanel page;
    std::string_view icon;
    std::string_view label;  // English
};

// The Accessibility Checker page joins only when its caller asks for it; nothing does yet.
constexpr std::array<SwitcherPage, 8> switcher_pages{{
    {settings::SidePanel::Comments, "message-square-text", "Comments"},
    {settings::SidePanel::Bookmarks, "bookmark", "Bookmarks"},
    {settings::SidePanel::Pages, "files", "Page thumbnails"},
    {settings::SidePanel::Fields, "text-cursor-input", "Form fields"},
    {settings::SidePanel::Layers, "layers", "Layers"},
    {settings::SidePanel::Attachments, "paperclip", "Attachments"},
    {settings::SidePanel::Signatures, "signature", "Signatures"},
    {settings::SidePanel::Tags, "tag", "Tags"},
}};

constexpr float switcher_top = 8;
constexpr float switcher_gap = 2;

}  // namespace

bool icon_image_button(bool enabled, std::string_view icon, std::string_view label) {
    bool clicked = false;
    widgets::gated(enabled, [&] {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        const std::string key = std::string(icon) + "|" + std::string(label);
        const ImGuiID id = window->GetID(key.c_str());
        const ImVec2 pad = ImGui::GetStyle().FramePadding;
        const ImVec2 pos = window->DC.CursorPos;
        const ImRect rect(pos, ImVec2(pos.x + icon_image_side + 2 * pad.y,
                                      pos.y + icon_image_side + 2 * pad.y));
        if (widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
        ImGui::ItemSize(rect, pad.y);
        if (!ImGui::ItemAdd(rect, id)) return;
        bool hovered = false;
        bool held = false;
        const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
        const ImU32 frame = ImGui::GetColorU32(held      ? ImGuiCol_ButtonActive
                                               : hovered ? ImGuiCol_ButtonHovered
                                                         : ImGuiCol_Button);
        ImGui::RenderNavHighlight(rect, id);
        ImGui::RenderFrame(rect.Min, rect.Max, frame, true, ImGui::GetStyle().FrameRounding);
        icons::paint_icon(*window->DrawList, rect.Min, rect.Max, icon, icon_image_side,
                          text_tint());
        if (hovered && !label.empty())
            ImGui::SetTooltip("%.*s", static_cast<int>(label.size()), label.data());
        WidgetNode node;
        node.id = id;
        node.role = "Button";
        node.label = std::string(label.empty() ? icon : label);
        node.disabled = widgets::item_disabled();
        node.clickable = node.focusable = true;
        const bool disabled = node.disabled;
        widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
        clicked = !disabled && (widgets::driver_clicked(id) || pressed);
    });
    return clicked;
}

void side_panel_button(settings::App& app, theme::Color badge, settings::SidePanel page,
                       std::string_view icon, std::string_view english, bool badge_on) {
    const bool selected = side_panel_selected(app, page);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked =
        icons::icon_button(english, icon, side_panel_button_side, i18n::tr(english), selected);
    if (!selected && badge_on) {
        ImGui::GetWindowDrawList()->AddCircleFilled(
            ImVec2(at.x + side_panel_button_side - 8, at.y + 8), 3, theme::packed(badge));
    }
    if (clicked) side_panel_click(app, page, selected);
}

void side_panel_switcher(settings::App& app, const PanelBadges* badges, float width,
                         float bottom) {
    if (badges == nullptr) return;
    const theme::Color badge = theme::palette().accent;
    float y = switcher_top;
    for (const SwitcherPage& entry : switcher_pages) {
        if (y + side_panel_button_side > bottom) break;
        ImGui::SetCursorPos(ImVec2(std::max((width - side_panel_button_side) / 2, 0.0f), y));
        ImGui::PushID(static_cast<int>(entry.page));
        side_panel_button(app, badge, entry.page, entry.icon, entry.label,
                          badge_of(*badges, entry.page));
        ImGui::PopID();
        y += side_panel_button_side + switcher_gap;
    }
}

bool icon_menu_entry(std::string_view icon, std::string_view label) {
    ImGui::PushID(icon.data(), icon.data() + icon.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Room for the icon before the label: the entry's own text starts after it.
    const float indent = icon_menu_side + ImGui::GetStyle().ItemInnerSpacing.x;
    const std::string shown = std::string(label);
    ImGui::SetCursorScreenPos(ImVec2(at.x + indent, at.y));
    const bool activated = widgets::menu_item(shown.c_str());
    const float line = ImGui::GetTextLineHeight();
    const ImVec2 icon_min(at.x, at.y + (line - icon_menu_side) / 2);
    icons::paint_icon(*ImGui::GetWindowDrawList(), icon_min,
                      ImVec2(icon_min.x + icon_menu_side, icon_min.y + icon_menu_side), icon,
                      icon_menu_side, text_tint());
    ImGui::PopID();
    return activated;
}

}  // namespace folionix::ui::menus

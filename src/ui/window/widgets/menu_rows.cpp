#include "ui/window/widgets/menu_rows.hpp"

#include <imgui.h>

#include <cfloat>

#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "ui/menus/command_group.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::menus {

namespace {

// The toolkit keys a widget by its whole label, so two rows with the same text (the two
// "Delete" rows of different menus, "Properties…") stay apart by their actions.
std::string row_id(const MenuEntry& row) {
    // "Undo {step}" and "Redo {step}" are built at run time: translated around the step's name.
    return i18n::command_label(row.action, row.label) + "##" +
           (row.action.empty() ? row.label : row.action);
}

ImU32 text_tint() {
    // Through the style, so a disabled scope greys the picture as it greys text.
    return ImGui::GetColorU32(
        ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text)));
}

}  // namespace

MenuPadding::MenuPadding() { ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 6)); }
MenuPadding::~MenuPadding() { ImGui::PopStyleVar(); }

MenuSpacing::MenuSpacing() { ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 6)); }
MenuSpacing::~MenuSpacing() { ImGui::PopStyleVar(); }

bool begin_submenu(const char* label, bool enabled, bool limited) {
    if (limited) limit_next_menu();
    const MenuPadding padding;
    return widgets::begin_menu(label, enabled);
}

std::optional<std::string> draw_menu_rows(
    const MenuEntries& rows, const std::function<void(std::string_view action)>& submenu) {
    std::optional<std::string> chosen;
    const MenuSpacing spacing;
    for (const MenuEntry& row : rows) {
        switch (row.kind) {
        case MenuEntry::Kind::Separator: ImGui::Separator(); break;
        case MenuEntry::Kind::Heading: {
            ImGui::PushStyleColor(ImGuiCol_Text,
                                  ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text_muted)));
            widgets::label(i18n::tr(row.label));
            ImGui::PopStyleColor();
            break;
        }
        case MenuEntry::Kind::Submenu: {
            if (begin_submenu(row_id(row).c_str(), row.enabled, row.popup_limited)) {
                if (submenu) submenu(row.action);
                widgets::end_menu();
            }
            break;
        }
        case MenuEntry::Kind::Item:
        case MenuEntry::Kind::Radio:
        case MenuEntry::Kind::Check: {
            const std::string id = row_id(row);
            const char* keys = row.shortcut.empty() ? nullptr : row.shortcut.c_str();
            if (widgets::menu_item(id.c_str(), keys, row.selected, row.enabled)) chosen = row.action;
            break;
        }
        }
    }
    return chosen;
}

void limit_next_menu(float min_width) {
    const float window_height = ImGui::GetMainViewport()->WorkSize.y;
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0),
                                        ImVec2(FLT_MAX, menu_scroll_max_height(window_height)));
}

}  // namespace folionix::ui::menus

namespace folionix::ui::widgets {

bool icon_menu_entry(std::string_view icon, std::string_view label) {
    ImGui::PushID(icon.data(), icon.data() + icon.size());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Room for the icon before the label: the entry's own text starts after it.
    const float indent = menus::icon_menu_side + ImGui::GetStyle().ItemInnerSpacing.x;
    const std::string shown = std::string(label);
    ImGui::SetCursorScreenPos(ImVec2(at.x + indent, at.y));
    const bool activated = menu_item(shown.c_str());
    const float line = ImGui::GetTextLineHeight();
    const ImVec2 icon_min(at.x, at.y + (line - menus::icon_menu_side) / 2);
    const float side = menus::icon_menu_side;
    icons::paint_icon(*ImGui::GetWindowDrawList(), icon_min,
                      ImVec2(icon_min.x + side, icon_min.y + side), icon, side,
                      menus::text_tint());
    ImGui::PopID();
    return activated;
}

}  // namespace folionix::ui::widgets

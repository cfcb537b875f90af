#include <imgui.h>

#include "ui/dialogs/shortcuts_dialog.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/dialog_host.hpp"
#include "ui/window/dialogs/pages/page_tool_rows.hpp"

// Keyboard shortcuts: the registry's shortcuts and the page view's own keys, in a list that
// scrolls under a fixed title and Close button.
namespace folionix::ui::dialogs {

namespace {

constexpr float shortcuts_list_max_height = 460;

}  // namespace

void shortcut_grid_rows(std::span<const ShortcutLine> lines) {
    ImFont* mono = theme::font(theme::FontFamily::Monospace, 12.5f);
    for (const ShortcutLine& line : lines) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        if (mono != nullptr)
            ImGui::PushFont(mono);
        widgets::label(line.keys);
        if (mono != nullptr)
            ImGui::PopFont();
        ImGui::TableNextColumn();
        widgets::label(line.description);
    }
}

void shortcut_grid(std::span<const ShortcutLine> lines) {
    // Cell padding on both sides: 24 points between the columns, 6 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(12, 3));
    if (ImGui::BeginTable("shortcuts-grid", 2)) {
        ImGui::TableSetupColumn("keys", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("description", ImGuiTableColumnFlags_WidthStretch);
        shortcut_grid_rows(lines);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void shortcuts_body(App&, DialogOutcome&) {
    dialog_title("Keyboard shortcuts");
    const std::vector<ShortcutLine> lines = shortcut_dialog_lines();
    const float row = ImGui::GetTextLineHeight() + 6;
    const float height =
        std::min(shortcuts_list_max_height, row * static_cast<float>(lines.size()) + 8);
    if (widgets::begin_child("shortcuts-list", ImVec2(0, height))) shortcut_grid(lines);
    widgets::end_child();
}

}  // namespace folionix::ui::dialogs

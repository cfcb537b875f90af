#include "ui/window/frame/palette_search_row.hpp"

#include <algorithm>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui {

namespace {

constexpr float icon_side = 18;
constexpr float icon_room = 30;  // the icon and the space before the text

bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

}  // namespace

namespace palette {

void search_row(ImU32 tint, float width, std::string& query, std::span<const Entry> results,
                std::size_t selected, std::optional<Entry>& chosen) {
    const ImVec2 row = ImGui::GetCursorScreenPos();
    ImFont* font = theme::font(theme::FontFamily::Proportional, 15);
    if (font != nullptr)
        ImGui::PushFont(font);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + icon_room);
    ImGui::SetNextItemWidth(std::max(width - icon_room, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 9));
    widgets::input_text("##palette_query", query);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    const bool focused = ImGui::IsItemActive() || ImGui::IsItemDeactivated();
    const float height = ImGui::GetItemRectSize().y;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (query.empty()) {
        const std::string hint(i18n::tr("Search tools and commands…"));
        painter->AddText(
            ImVec2(row.x + icon_room + 4, row.y + (height - ImGui::GetTextLineHeight()) / 2),
            theme::packed(theme::palette().text_muted), hint.c_str());
    }
    if (font != nullptr)
        ImGui::PopFont();
    icons::paint_icon(*painter, ImVec2(row.x + 6, row.y + height / 2 - icon_side / 2),
                      ImVec2(row.x + 6 + icon_side, row.y + height / 2 + icon_side / 2), "search",
                      icon_side, tint);
    // However many presses arrived in this frame, the highlighted result is chosen once.
    if (focused && enter_pressed() && selected < results.size())
        chosen = results[selected];
    // The box takes the focus back, but not while a button is held: asking then would take a
    // row's press away before its release chooses it.
    if (!ImGui::IsItemActive() && !ImGui::IsAnyItemActive() &&
        !ImGui::IsMouseDown(ImGuiMouseButton_Left))
        ImGui::SetKeyboardFocusHere(-1);
}

}  // namespace palette

}  // namespace folionix::ui

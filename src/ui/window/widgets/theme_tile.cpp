#include "ui/window/widgets/theme_tile.hpp"

#include <string_view>

#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

bool theme_tile(const char* label, const theme::Palette& palette, bool selected,
                ImVec2 content_size, const std::function<bool(ImVec2 content_min)>& content) {
    constexpr float kRadius = 6;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size(content_size.x + 2 * kThemeTileMargin,
                      content_size.y + 2 * kThemeTileMargin);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(min, max, theme::packed(palette.popup_bg), kRadius);
    // The whole card is the control; its name is drawn here, a margin above the bottom edge, so
    // the control's own text is made invisible.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    const bool pressed = selectable(label, false, 0, size);
    ImGui::PopStyleColor();
    const std::string_view name = shown_label(label);
    const ImVec2 text = ImGui::CalcTextSize(name.data(), name.data() + name.size());
    list.AddText(ImVec2(min.x + (size.x - text.x) / 2, max.y - kThemeTileMargin - text.y),
                 theme::packed(palette.text), name.data(), name.data() + name.size());
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const bool content_clicked =
        content && content(ImVec2(min.x + kThemeTileMargin, min.y + kThemeTileMargin));
    list.AddRect(min, max, theme::packed(selected ? palette.accent : palette.border), kRadius, 0,
                 1.0f);
    return pressed || content_clicked;
}

}  // namespace folionix::ui::widgets

/*
 * Draws a theme choice as a card in the colours of the palette it is given, not those of the
 * running theme. One invisible-text selectable covers the card and takes the clicks, and the fill,
 * title, caller's content and outline are painted around it in that order, later ones on top.
 */
#include "ui/window/widgets/theme_tile.hpp"

#include <algorithm>
#include <cfloat>
#include <string>
#include <string_view>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr float kTitlePoints = 12.5f;
constexpr float kTitleGap = 4;  // between the title row and the content

}  // namespace

// "Active" is drawn in the current font, so the row fits the taller of the two texts: with a
// 16-point font it is 16 + 4 = 20, with an 11-point one 12.5 + 4 = 16.5.
float theme_tile_title_height() { return std::max(kTitlePoints, ImGui::GetFontSize()) + kTitleGap; }

bool theme_tile(const char* label, const theme::Palette& palette, bool selected,
                ImVec2 content_size, const std::function<bool(ImVec2 content_min)>& content) {
    constexpr float kRadius = 6;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size(content_size.x + 2 * kThemeTileMargin,
                      content_size.y + 2 * kThemeTileMargin);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(min, max, theme::packed(palette.popup_bg), kRadius);
    // The whole card is the control; its name is drawn here as the title row, so the control's
    // own text is made invisible.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    // Passed as not selected: the current choice shows by its outline and the word "Active".
    const bool pressed = selectable(label, false, 0, size);
    ImGui::PopStyleColor();
    const ImVec2 title_at(min.x + kThemeTileMargin, min.y + kThemeTileMargin);
    const std::string_view name = shown_label(label);
    ImFont* semibold = theme::font(theme::FontFamily::Semibold, kTitlePoints);
    list.AddText(semibold, kTitlePoints, title_at, theme::packed(palette.text), name.data(),
                 name.data() + name.size());
    if (selected) {
        const float name_width =
            semibold->CalcTextSizeA(kTitlePoints, FLT_MAX, 0, name.data(), name.data() + name.size()).x;
        const std::string active(i18n::tr("Active"));
        list.AddText(ImVec2(title_at.x + name_width + ImGui::GetStyle().ItemSpacing.x, title_at.y),
                     theme::packed(palette.accent_text), active.c_str());
    }
    // Asked before the content runs, since any item the content adds would become the last item.
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // Called on every draw and kept in a variable; placed directly after `pressed ||` in the
    // return, it would be skipped, and left undrawn, on the frame of a press.
    const bool content_clicked =
        content && content(ImVec2(title_at.x, title_at.y + theme_tile_title_height()));
    list.AddRect(min, max, theme::packed(selected ? palette.accent : palette.border), kRadius, 0,
                 1.0f);
    return pressed || content_clicked;
}

}  // namespace folionix::ui::widgets

/*
 * Draws two letter toggles, a separator line and four alignment buttons as one ImGui group,
 * writing each click straight into the caller's references. The code keeps nothing between frames:
 * the highlights come from the values passed in, so the caller has to hand the edited values back
 * on the next call. Row and column share one path and differ in whether an item joins the previous
 * one's line and in how the separator is turned.
 */
#include "ui/window/widgets/format_toolbar.hpp"

#include <imgui.h>

#include <array>
#include <string>
#include <string_view>

#include "i18n/lookup.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::content {

namespace {

constexpr float format_button_size = 26;

struct AlignButton {
    TextAlign value;
    std::string_view icon;
    std::string_view hover;
};
// The order here is the order on screen, and each icon name also forms its button's id.
constexpr std::array<AlignButton, 4> align_buttons{{
    {TextAlign::Left, "align-left", "Align left"},
    {TextAlign::Centre, "align-center", "Centre"},
    {TextAlign::Right, "align-right", "Align right"},
    {TextAlign::Justify, "align-justify", "Justify"},
}};

// A one-letter toggle; the letter stays as it is in every language, its hover text follows it.
// It is as large as the alignment buttons beside it, its letter in the middle.
void letter_toggle(const char* id, std::string_view hover, bool& value) {
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    // The value is passed only as the highlight to show; the flip is made below.
    const bool clicked =
        widgets::selectable(id, value, 0, ImVec2(format_button_size, format_button_size));
    ImGui::PopStyleVar();
    if (clicked) value = !value;
    // The hover test is about the last item submitted, so it has to stay ahead of any other
    // widget.
    if (ImGui::IsItemHovered())
        widgets::tooltip(std::string(i18n::tr(hover)).c_str());
}

}  // namespace

void format_toolbar(bool& bold, bool& italic, TextAlign& align, bool upright) {
    const auto next = [&] {
        // ImGui starts a new line for each item by default, so the column needs no call at all.
        if (!upright) ImGui::SameLine();
    };
    ImGui::BeginGroup();
    letter_toggle("B##format-bold", "Bold", bold);
    next();
    letter_toggle("I##format-italic", "Italic", italic);
    next();
    {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Separator);
        if (upright) {
            ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x + 2, at.y + 3),
                                                ImVec2(at.x + format_button_size - 2, at.y + 3), colour);
            ImGui::Dummy(ImVec2(format_button_size, 6));
        } else {
            ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x + 3, at.y + 2),
                                                ImVec2(at.x + 3, at.y + format_button_size - 2), colour);
            ImGui::Dummy(ImVec2(6, format_button_size));
        }
    }
    for (const AlignButton& button : align_buttons) {
        next();
        // Compared afresh for each button: after a click on "Centre" the left button, already
        // drawn, still shows the old choice until the next frame. Clicking the chosen alignment
        // again leaves it chosen.
        const bool selected = align == button.value;
        bool clicked = false;
        if (icons::icon_set().icons.contains(std::string(button.icon))) {
            const std::string id = std::string("format-") + std::string(button.icon);
            clicked = icons::icon_button(id, button.icon, format_button_size, i18n::tr(button.hover), selected);
        } else {
            // Without its icon the button names its alignment in words.
            const std::string label = std::string(i18n::tr(button.hover)) + "##format-align";
            // The last argument leaves the part from "##" on out of the measurement.
            const ImVec2 text = ImGui::CalcTextSize(label.c_str(), nullptr, true);
            clicked = widgets::selectable(label.c_str(), selected, 0, ImVec2(text.x + 8, format_button_size - 8));
        }
        if (clicked) align = button.value;
    }
    ImGui::EndGroup();
}

}  // namespace folionix::ui::content

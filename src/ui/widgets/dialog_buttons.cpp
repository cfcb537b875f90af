/*
 * Draws a dialog's closing row of pills and reports a click as an English label. The labels are
 * gathered with the primary first and captured by a callback given to footer_row, which
 * translates, measures, places and draws them and returns the pressed index. That index is then
 * looked up in the same list, so its order must match the drawing order.
 */
#include "ui/widgets/dialog_buttons.hpp"

#include <algorithm>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/widgets/pill_button.hpp"

namespace folionix::ui::widgets {

std::vector<float> right_to_left_positions(std::span<const float> widths, float right_edge,
                                           float spacing) {
    std::vector<float> left_edges;
    left_edges.reserve(widths.size());
    float right = right_edge;
    for (const float width : widths) {
        // With a right edge of 300, spacing 8 and widths 80 and 60, the left edges are 220 and
        // 152. Nothing is clamped, so a row too wide for its space runs out past the left.
        left_edges.push_back(right - width);
        right -= width + spacing;
    }
    return left_edges;
}

std::optional<std::string> dialog_buttons(std::string_view primary,
                                          std::span<const std::string_view> secondary) {
    std::vector<std::string> english{std::string(primary)};
    english.insert(english.end(), secondary.begin(), secondary.end());
    // Built from the English labels, so the row's ID does not change with the interface language.
    std::string key;
    for (const std::string& label : english)
        key.append(label).push_back('\n');
    // Inside a dialog the row is drawn under its scrolled body, after it, so it holds its own
    // copy of the labels.
    const auto clicked = dialogs::footer_row(ImGui::GetID(key.c_str()), [english] {
        std::vector<std::string_view> shown;
        std::vector<float> widths;
        for (const std::string& label : english) {
            shown.push_back(i18n::tr(label));
            widths.push_back(pill_width(shown.back()));
        }
        const ImVec2 start = ImGui::GetCursorScreenPos();
        const float available = ImGui::GetContentRegionAvail().x;
        const float row_height = std::max(ImGui::GetFrameHeight(), pill_height);
        const float top = start.y + (row_height - pill_height) / 2;
        const std::vector<float> left_edges =
            right_to_left_positions(widths, start.x + available, ImGui::GetStyle().ItemSpacing.x);
        std::optional<std::size_t> pressed;
        for (std::size_t i = 0; i < english.size(); ++i) {
            // Every pill is named "pill", so the label pushed here is what tells them apart;
            // labels within a row must differ.
            ImGui::PushID(english[i].c_str());
            ImGui::SetCursorScreenPos(ImVec2(left_edges[i], top));
            if (pill_button("pill", shown[i], i == 0))
                pressed = i;
            ImGui::PopID();
        }
        // The row claims its whole width, so what follows starts below it.
        ImGui::SetCursorScreenPos(start);
        ImGui::Dummy(ImVec2(available, row_height));
        return pressed;
    });
    if (!clicked)
        return std::nullopt;
    return english[*clicked];
}

}  // namespace folionix::ui::widgets

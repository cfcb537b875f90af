#include "ui/window/combine/page_size_control.hpp"

#include <imgui.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/combine/page_size.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/combine/tool_button.hpp"

namespace folionix::ui::combine {

namespace {
constexpr float kSliderWidth = 96;
constexpr float kPercentWidth = 44;
constexpr float kButtonSide = 30;
constexpr float kPercentPoints = 12;  // "medium"
// The toolkit's slider over a thin track of the border colour: its own frame is the field
// colour, which on the light theme is the white of the panel behind it.
bool size_slider(float& value) {
    const theme::Palette palette = theme::palette();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.ChannelsSplit(2);
    painter.ChannelsSetCurrent(1);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, theme::packed(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, theme::packed(palette.accent_text));
    const bool changed = ImGui::SliderFloat("##page-size", &value, kSmallestPageSize,
                                            kLargestPageSize, "", ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopStyleColor(5);
    // The slider has no text of its own: screen readers hear its name and the percentage.
    WidgetNode node;
    node.id = ImGui::GetItemID();
    node.role = "Slider";
    node.label = std::string(i18n::tr("Page size"));
    node.value = fmt::to_string(std::lround(value * 100));
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
    painter.ChannelsSetCurrent(0);
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const float middle = (min.y + max.y) / 2;
    painter.AddRectFilled(ImVec2(min.x + 2, middle - 2), ImVec2(max.x - 2, middle + 2),
                          theme::packed(ImGui::IsItemHovered() || ImGui::IsItemActive()
                                            ? palette.text_muted
                                            : palette.border),
                          2);
    painter.ChannelsMerge();
    return changed;
}

}  // namespace

float page_size_control_width() {
    return 2 * kButtonSide + kSliderWidth + kPercentWidth + 3 * ImGui::GetStyle().ItemSpacing.x;
}

void page_size_control(float size, std::optional<float>& request) {
    if (tool_button(size > kSmallestPageSize + 0.0001f, "zoom-out", "Smaller pages", ""))
        request = smaller_page_size(size);
    ImGui::SameLine();
    float slider = size;
    ImGui::SetNextItemWidth(kSliderWidth);
    // The buttons beside the slider centre on the row: the slider is shorter than they are.
    const float y = ImGui::GetCursorPosY();
    ImGui::SetCursorPosY(y + (kButtonSide - ImGui::GetFrameHeight()) / 2);
    if (size_slider(slider))
        request = slider;
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Page size"));
    ImGui::SameLine();
    ImGui::SetCursorPosY(y);
    const theme::Palette palette = theme::palette();
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(palette.text_secondary));
    const std::string percent = page_size_percent(size);
    const std::string shown = percent + "##reset-page-size";
    ImGui::PushID("reset");
    // Named for what it does; the percentage it shows is its value. Its box is fixed, so the
    // buttons beside it stay put while the percentage changes from "60%" to "125%".
    const ImGuiID id = ImGui::GetID(shown.c_str());
    ImFont* percent_font = theme::font(theme::FontFamily::Medium, kPercentPoints);
    if (percent_font != nullptr) ImGui::PushFont(percent_font);
    bool reset = ImGui::Button(shown.c_str(), ImVec2(kPercentWidth, kButtonSide));
    if (percent_font != nullptr) ImGui::PopFont();
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::string(i18n::tr("Reset page size"));
    node.value = percent;
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    reset = widgets::driver_clicked(id) || reset;
    if (reset) request = 1.0f;
    ImGui::PopID();
    ImGui::PopStyleColor(2);
    if (ImGui::IsItemHovered())
        widgets::tooltip(i18n::tr("Reset page size"));
    ImGui::SameLine();
    if (tool_button(size < kLargestPageSize - 0.0001f, "zoom-in", "Larger pages", ""))
        request = larger_page_size(size);
}

}  // namespace folionix::ui::combine

/*
 * Submits headings and form fields straight into the caller's layout, from top to bottom, and
 * keeps no state of its own between frames. A field's text lives in the caller's string; the
 * separator and the field are also recorded as nodes for tools that read the interface.
 */
#include "ui/window/widgets/dialog_heading.hpp"

#include <cfloat>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::sign_ui {

namespace {

constexpr float signing_heading_points = 18;
constexpr float signing_heading_gap_above = 4;
constexpr float signing_heading_gap_below = 8;
constexpr int labelled_field_rows = 2;

void signing_heading_line() {
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Horizontal);
    WidgetNode node;
    node.id = ImGui::GetID("##heading-line");
    node.role = "Separator";
    widgets::record_last_item(std::move(node), false);
}

}  // namespace

void dialog_heading(std::string_view english) {
    ImFont* font = theme::font(theme::FontFamily::Semibold, signing_heading_points);
    // Without the semibold font the current one is pushed again, so that PopFont has a match in
    // either case.
    ImGui::PushFont(font != nullptr ? font : ImGui::GetFont());
    widgets::label(i18n::tr(english));
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, signing_heading_gap_above));
    signing_heading_line();
    ImGui::Dummy(ImVec2(0, signing_heading_gap_below));
}

void labelled_text_field(std::string_view label, std::string& value, bool multi_line) {
    widgets::label(label);
    // The input's own id text is the same in each field, so the label sets them apart; fields in
    // one window need different labels.
    ImGui::PushID(label.data(), label.data() + label.size());
    const ImGuiID item = ImGui::GetID("##value");
    // Has to precede the input, because SetKeyboardFocusHere acts on the next item submitted.
    if (widgets::driver_focus_asked(item))
        ImGui::SetKeyboardFocusHere();
    if (multi_line) {
        const float height = ImGui::GetTextLineHeight() * static_cast<float>(labelled_field_rows) +
                             ImGui::GetStyle().FramePadding.y * 2;
        ImGui::InputTextMultiline("##value", &value, ImVec2(-FLT_MIN, height));
    } else {
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::InputText("##value", &value);
    }
    ImGui::PopID();
    // Screen readers and automation name the field by its label.
    WidgetNode node;
    node.id = item;
    node.role = "TextInput";
    node.label = std::string(label);
    node.value = value;
    node.clickable = node.focusable = true;
    node.disabled = widgets::item_disabled();
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
}

}  // namespace folionix::ui::sign_ui

/*
 * Draws a document's form fields as rows grouped under page headings, and turns clicks into
 * requests for the host. `fields_panel` builds the entries and groups afresh on each call, lays
 * out one clickable item per row and paints the row's icon, name and value over it by hand. Clicks
 * go through `forms::click_row`, which is handed the selection to work on; properties to open, a
 * place to show and a tab-order move come back in the result. In edit mode, rows of placed fields
 * also get two arrow buttons, submitted after the row so that they lie on top of it.
 */
#include "ui/window/docking/fields_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/forms/fields_panel_rows.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float row_height = 30;
// Leaves the icon clear, which is painted from 8 to 24 in from the row's left edge.
constexpr float name_left = 32;
// Must cover both arrow buttons, the farther of which starts 55 from the row's right end; the
// tooltip test and the name's width rely on it.
constexpr float arrows_room = 56;
constexpr ImU32 kind_tint = IM_COL32(0x8e, 0x4e, 0xe6, 255);

// Builds one or two lines, such as "Text field — Surname" and below it the note on actions. The
// kind's name is itself translated before it goes into the translated pattern.
std::string hover_text(const render::inspect::FieldInfo& entry) {
    std::string text = i18n::fill_placeholders(
        i18n::tr("{kind} field"), {{"kind", std::string(i18n::tr(forms::kind_name(entry.kind)))}});
    if (entry.alternate_name) text += " — " + *entry.alternate_name;
    if (entry.has_actions) text += "\n" + std::string(i18n::tr("Has JavaScript actions"));
    return text;
}

// A row's background: an unselected row fades the hover fill in, a selected one rests on the
// selected fill and leans towards the accent under the pointer; holding a button on either
// fades towards its pressed fill.
theme::Color row_fill(const theme::Palette& p, bool selected, theme::Interaction f) {
    if (!selected)
        return frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
    // The hover tone lies 16% of the way from the selected fill to the accent, so a selected row
    // still looks selected under the pointer.
    const theme::Color tone = frame::mix(p.selection_bg, p.accent, 0.16f);
    return frame::mix(frame::mix(p.selection_bg, tone, f.hover), p.accent_soft, f.press);
}

// The two arrows at the row's right end; a press is a tab-order move of the row's field.
void tab_order_arrows(const std::string& name, ImVec2 row_min, ImVec2 row_max,
                      std::optional<engine::EditOp>& edit) {
    const float cy = (row_min.y + row_max.y) / 2;
    // `from_right` is the distance from the row's right end to the button's centre. With buttons
    // 22 wide, 44 covers 55 to 33 and 20 covers 31 to 9, which leaves a gap of 2 between them.
    const struct {
        float from_right;
        const char* icon;
        std::string_view tooltip;
        bool earlier;
    } arrows[] = {{44, "chevron-up", i18n::tr("Earlier in tab order"), true},
                  {20, "chevron-down", i18n::tr("Later in tab order"), false}};
    for (const auto& arrow : arrows) {
        ImGui::SetCursorScreenPos(ImVec2(row_max.x - arrow.from_right - 11, cy - 11));
        // The field's name in the label tells one row's arrows from those of the other rows.
        const std::string named = std::string(arrow.tooltip) + ": " + name;
        // Rounded less than the panel's other buttons, with a larger arrow: they sit inside a
        // row that is itself rounded.
        if (icons::icon_button(named, arrow.icon, 22, arrow.tooltip, false, named,
                               {.radius = 4, .icon_side = 15}))
            edit = engine::EditOp{engine::EditOp::MoveFieldInTabOrder{name, arrow.earlier}};
    }
}

}  // namespace

}  // namespace folionix::ui::panels

namespace folionix::ui::forms {

void selection_summary_row(std::span<const std::string> names,
                           std::optional<SelectedWidget>& request,
                           const std::optional<SelectedWidget>& primary) {
    // Lowers the text to the baseline of the framed button that follows on the same line.
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::fill_placeholders(i18n::tr("{n} selected"),
                                           {{"n", std::to_string(names.size())}}));
    ImGui::SameLine();
    // Only the primary widget's properties can be asked for; without one nothing is asked.
    if (widgets::button(i18n::tr("Properties…").data(), !names.empty())) request = primary;
}

}  // namespace folionix::ui::forms

namespace folionix::ui::panels {

FieldsPanelResult fields_panel(const engine::OpenDocument& doc,
                               std::span<const folionix::forms::Field> fields, bool edit_mode,
                               bool extend, forms::FieldSelection& selection) {
    FieldsPanelResult result;
    const std::vector<render::inspect::FieldInfo> entries = forms::field_entries(fields);
    // Without fields the page ends here, with an empty result and neither the hints nor the
    // summary row.
    if (entries.empty()) {
        empty_state("text-cursor-input", i18n::tr("This document has no form fields."));
        return result;
    }
    const theme::Palette p = theme::palette();
    const ImVec4 secondary = ImGui::ColorConvertU32ToFloat4(theme::packed(p.text_secondary));
    if (edit_mode) {
        ImGui::PushStyleColor(ImGuiCol_Text, secondary);
        ImGui::PushTextWrapPos(0);
        widgets::label(i18n::tr("Tab order: move a field with its arrows."));
        widgets::label(i18n::tr("Shift- or Ctrl/Command-click to select several fields."));
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        forms::selection_summary_row(forms::distinct_names(selection), result.open_properties,
                              selection.primary);
    }

    // One entry per document page, in the same order, so a page index is valid in both lists. A
    // page without a label gets its number counted from 1: index 2 becomes "3".
    std::vector<render::inspect::PageEntry> pages;
    pages.reserve(doc.pages.size());
    for (std::size_t i = 0; i < doc.pages.size(); ++i)
        pages.push_back({doc.pages[i].label.empty() ? std::to_string(i + 1) : doc.pages[i].label});

    const std::vector<forms::FieldsPanelGroup> groups = forms::fields_panel_groups(entries, fields);
    // The theme may have no such font; the current one then stands in, since the fonts are
    // dereferenced below.
    const auto font_or_default = [](ImFont* font) { return font != nullptr ? font : ImGui::GetFont(); };
    ImFont* header_font = font_or_default(theme::font(theme::FontFamily::Semibold, 12.5f));
    ImFont* name_font = font_or_default(theme::font(theme::FontFamily::Proportional, 13));
    ImFont* value_font = font_or_default(theme::font(theme::FontFamily::Proportional, 11.5f));
    // Runs on across the groups instead of restarting in each, so that rows with the same field
    // name keep different ids.
    std::size_t index = 0;
    for (const forms::FieldsPanelGroup& group : groups) {
        ImGui::Dummy(ImVec2(0, 4));
        const forms::GroupHeader header = forms::group_header(group, pages);
        ImGui::PushFont(header_font);
        ImGui::PushStyleColor(ImGuiCol_Text, secondary);
        // The test is on the English text, so it holds in whatever language the interface is
        // shown. A page labelled "iv" gets the heading "Page iv".
        widgets::label(header.english == "Unplaced"
                           ? std::string(i18n::tr("Unplaced"))
                           : i18n::fill_placeholders(i18n::tr("Page {label}"), {{"label", header.label}}));
        ImGui::PopStyleColor();
        ImGui::PopFont();
        for (const forms::FieldsPanelRow& row : group.rows) {
            const render::inspect::FieldInfo& entry = *row.entry;
            const bool selected = row.widget && forms::is_selected(selection, *row.widget);
            const bool arrows = edit_mode && entry.page.has_value();
            ImGui::PushID(static_cast<int>(index++));
            // The row's label is its text for automation; the row's own texts and background
            // are painted below.
            const ImVec4 clear(0, 0, 0, 0);
            for (const ImGuiCol colour :
                 {ImGuiCol_Text, ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive})
                ImGui::PushStyleColor(colour, clear);
            // The overlap flag lets the arrows, submitted later, take the pointer from the row.
            // The double-click flag reports the second press as it happens; otherwise the row
            // would answer on release, when `IsMouseDoubleClicked` is no longer true.
            const bool clicked = widgets::selectable((entry.name + "##field-row").c_str(), selected,
                                                     ImGuiSelectableFlags_AllowItemOverlap |
                                                         ImGuiSelectableFlags_AllowDoubleClick,
                                                     ImVec2(0, row_height), 0, "Button");
            ImGui::PopStyleColor(4);
            // These queries describe the last submitted item, so they must be read before the
            // arrows are added.
            const ImVec2 min = ImGui::GetItemRectMin();
            const ImVec2 max = ImGui::GetItemRectMax();
            const bool visible = ImGui::IsItemVisible();
            const bool held = ImGui::IsItemActive();
            const theme::Interaction motion =
                theme::interaction_animation(ImGui::GetItemID(), ImGui::IsItemHovered(), held);
            // Over its arrows the row keeps quiet: the arrow under the pointer says what it does.
            const bool over_arrows = arrows && ImGui::GetIO().MousePos.x >= max.x - arrows_room;
            if (ImGui::IsItemHovered() && !over_arrows) {
                ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
                widgets::tooltip(hover_text(entry).c_str());
            }
            if (clicked) {
                const int clicks = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) ? 2 : 1;
                // Assigned only when the click asks for something, so a request from the
                // "Properties…" button above is not wiped by a plain click.
                if (auto open = forms::click_row(selection, row, edit_mode, clicks, extend))
                    result.open_properties = open;
                if (entry.page && entry.rect) result.show = std::pair(*entry.page, *entry.rect);
            }
            // Rows scrolled out of view skip the painting only; their item is already laid out, so
            // the list keeps its full height.
            if (visible) {
                ImDrawList* painter = ImGui::GetWindowDrawList();
                if (const theme::Color fill = row_fill(p, selected, motion); fill.a > 0)
                    painter->AddRectFilled(min, max, theme::packed(frame::straight(fill)), 6);
                const std::string_view icon = forms::kind_icon(entry.kind);
                if (icons::icon_set().icons.contains(std::string(icon)))
                    icons::paint_icon(*painter, ImVec2(min.x + 8, min.y + 7), ImVec2(min.x + 24, min.y + 23),
                                      icon, 15, kind_tint);
                const float cy = (min.y + max.y) / 2;
                // Stays 0 for a field without a value, which leaves that room to the name.
                float value_width = 0;
                if (entry.value) {
                    const std::string shown = forms::value_summary(*entry.value);
                    value_width = value_font->CalcTextSizeA(11.5f, FLT_MAX, 0, shown.c_str()).x;
                    // With arrows, the value ends 64 from the right: the 56 kept for them and a
                    // margin of 8.
                    const float right = max.x - (arrows ? 64 : 8);
                    painter->AddText(value_font, 11.5f, ImVec2(right - value_width, cy - 11.5f * 0.6f),
                                     theme::packed(p.text_muted), shown.c_str());
                }
                // The 16 is the right margin of 8 and a gap of 8 before the value. A row 300 wide
                // with arrows and a value 60 wide leaves 300 - 32 - 60 - 56 - 16 = 136 for the
                // name; a row too narrow gives 0 instead of a negative width.
                const float width = std::max(0.0f, (max.x - min.x) - name_left - value_width -
                                                       (arrows ? arrows_room : 0) - 16);
                widgets::elided_label_at(*painter, min.x + name_left, cy, entry.name, *name_font,
                                            theme::packed(p.text), width);
            }
            if (arrows) {
                // The arrows are placed by moving the layout cursor up into the row; without
                // putting it back, the next row would start beside them and not below this one.
                const ImVec2 after = ImGui::GetCursorScreenPos();
                tab_order_arrows(entry.name, min, max, result.edit);
                ImGui::SetCursorScreenPos(after);
            }
            ImGui::PopID();
        }
    }
    return result;
}

}  // namespace folionix::ui::panels

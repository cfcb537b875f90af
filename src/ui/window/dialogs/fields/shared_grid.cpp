#include "ui/window/dialogs/fields/shared_grid.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::field_props {

namespace {

// An editor is as wide as it asks, but never wider than its cell: a fixed width ran past the
// value column, whose width the dialog's frame decides.
float shared_cell_width(float wanted) {
    return std::max(1.0f, std::min(wanted, ImGui::GetContentRegionAvail().x));
}

void tooltip_editor(std::string& tooltip) {
    ImGui::SetNextItemWidth(shared_cell_width(280));
    widgets::input_text("##shared-tooltip", tooltip);
}

void font_size_editor(double& size) {
    ImGui::SetNextItemWidth(shared_cell_width(140));
    widgets::points_field("##shared-font-size", size, widgets::max_font_size);
}

void font_editor(std::string_view closed, std::uint8_t& font) {
    ImGui::SetNextItemWidth(shared_cell_width(160));
    widgets::font_combo("##shared-font", closed, font);
}

void text_colour_editor(std::array<double, 3>& colour) {
    widgets::colour_button("##shared-text-colour", "Text Color:", colour);
}

void optional_colour_editor(const char* id, widgets::OptionalColour& colour) {
    widgets::optional_colour_editor(id, colour);
}

void line_thickness_editor(double& width) {
    ImGui::SetNextItemWidth(shared_cell_width(140));
    widgets::points_field("##shared-line-thickness", width, widgets::max_line_thickness);
}

void line_style_editor(std::uint8_t& style) {
    ImGui::SetNextItemWidth(shared_cell_width(160));
    widgets::label_combo("##shared-line-style", widgets::line_style_labels, style);
}

void alignment_editor(std::uint64_t& alignment) {
    ImGui::SetNextItemWidth(shared_cell_width(140));
    widgets::alignment_combo("##shared-alignment", alignment);
}

void character_limit_editor(std::uint64_t& limit) {
    ImGui::SetNextItemWidth(shared_cell_width(140));
    widgets::char_limit_field("##shared-char-limit", limit);
}

void button_style_editor(std::uint8_t& style) {
    ImGui::SetNextItemWidth(shared_cell_width(160));
    widgets::label_combo("##shared-button-style", widgets::button_style_labels, style);
}

void shared_colour_row(std::string_view label, const char* id,
                       widgets::PropertyRow<widgets::OptionalColour>& row) {
    widgets::property_row(label, row,
                          [id](widgets::OptionalColour& v) { (optional_colour_editor)(id, v); });
}

void shared_alignment_row(widgets::PropertyRow<std::uint64_t>& row) {
    widgets::property_row("Alignment:", row, alignment_editor);
}

void shared_yes_no_row(std::string_view label, bool& value, bool mixed, bool& apply) {
    widgets::yes_no_property_row(label, value, mixed, apply);
}

void shared_yes_no_row(std::string_view label, widgets::PropertyRow<bool>& row) {
    shared_yes_no_row(label, row.value, row.mixed, row.apply);
}

void shared_general_rows(SharedFieldProps& props) {
    widgets::property_row("Tooltip:", props.tooltip, tooltip_editor);
    shared_yes_no_row("Read Only", props.read_only);
    shared_yes_no_row("Required", props.required);
    shared_yes_no_row("Locked", props.locked);
}

void shared_appearance_rows(SharedFieldProps& props) {
    if (props.has_text_style) {
        widgets::property_row("Font Size:", props.font_size, font_size_editor);
        // Unticked, the row names the selection's own font ("Custom font", "Mixed"); ticked, the
        // standard font that will be written.
        const std::string closed(
            i18n::tr(props.font.apply ? widgets::label_of(widgets::font_labels, props.font.value)
                                      : std::string_view(props.font_name)));
        widgets::property_row("Font:", props.font,
                              [&closed](std::uint8_t& v) { font_editor(closed, v); });
        widgets::property_row("Text Color:", props.text_colour, text_colour_editor);
    }
    shared_colour_row("Border Color:", "shared-border", props.border_colour);
    shared_colour_row("Fill Color:", "shared-fill", props.fill_colour);
    widgets::property_row("Line Thickness:", props.line_thickness, line_thickness_editor);
    widgets::property_row("Line Style:", props.line_style, line_style_editor);
}

void shared_option_rows(SharedFieldProps& props) {
    if (props.all_text || props.all_choice)
        shared_alignment_row(props.alignment);
    if (props.all_text) {
        shared_yes_no_row("Multi-line", props.multiline);
        widgets::property_row("Character limit:", props.character_limit, character_limit_editor);
    }
    if (props.all_check_or_radio)
        widgets::property_row("Button Style:", props.button_style, button_style_editor);
    for (SharedFlag& flag : props.flags)
        shared_yes_no_row(flag.name, flag.value, flag.mixed, flag.apply);
}

}  // namespace

void shared_grid(SharedFieldProps& props) {
    switch (props.tab) {
    case SharedTab::General: shared_general_rows(props); break;
    case SharedTab::Appearance: shared_appearance_rows(props); break;
    case SharedTab::Options: shared_option_rows(props); break;
    }
}

}  // namespace folionix::ui::field_props

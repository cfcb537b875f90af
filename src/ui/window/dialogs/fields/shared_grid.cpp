/*
 * Draws one tab of the grid that edits several form fields at once, writing straight into the
 * SharedFieldProps it is handed. shared_grid picks the rows for the tab; a row goes through the
 * shared property row to an editor function, which reads the row's tick and passes it with the
 * value to an editor body. The body draws the widget, greyed out while the tick is off. No state
 * is kept here between frames, so what is drawn follows the props as they stand. The caller must
 * have opened the grid's table first.
 */
#include "ui/window/dialogs/fields/shared_grid.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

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
    // ImGui reads a width of zero as its default and a negative one as a distance from the right
    // edge, so the floor of 1 keeps a cell with no room left from switching to either meaning.
    // Asking for 280 with 200 free gives 200; with nothing free it gives 1. The free space is that
    // of the current cell, so this must be called while the cell is being drawn.
    return std::max(1.0f, std::min(wanted, ImGui::GetContentRegionAvail().x));
}

// An editor cell: the body is given the row's tick as the cell found it. The cell's area is the
// one the shared property row opens around it (a second one inside would only nest).
template <typename Body>
void editor_cell(bool apply, Body&& body) {
    const bool enabled = apply;
    // The body's result is dropped: an edit has already reached the row through the reference the
    // body holds.
    std::forward<Body>(body)(enabled);
}

// One row of the grid: the shared property row's tick, area and "Mixed", around this grid's own
// editor cell, which hands the row's tick to a body that greys itself out.
template <typename T, typename Cell>
void grid_row(std::string_view label, widgets::PropertyRow<T>& row, Cell&& cell) {
    // The value the property row offers is ignored, because the cell's closure already refers to
    // the same row. The cell must therefore be built from the row passed beside it, or the tick of
    // one row would gate the value of another. The tick is read inside the cell, not when the
    // closure is made.
    widgets::property_row(label, row, [&](T&) { std::forward<Cell>(cell)(); });
}

// Greys out and silences the widget `draw` adds unless enabled.
template <typename Draw>
bool disabled_unless(bool enabled, Draw&& draw) {
    // The pair must stay balanced whatever the widget reports, so the result is held until
    // EndDisabled has run. ImGui nests these: passing false here does not re-enable a widget
    // inside an area that is already disabled.
    ImGui::BeginDisabled(!enabled);
    const bool changed = std::forward<Draw>(draw)();
    ImGui::EndDisabled();
    return changed;
}

void shared_general_rows(SharedFieldProps& props) {
    grid_row("Tooltip:", props.tooltip, [&] { tooltip_editor(props); });
    // The yes/no rows hand over value, mixed and tick separately, which lets the same helper serve
    // both these rows and the entries of `flags` on the Options tab.
    shared_yes_no_row("Read Only", props.read_only.value, props.read_only.mixed,
                      props.read_only.apply);
    shared_yes_no_row("Required", props.required.value, props.required.mixed, props.required.apply);
    shared_yes_no_row("Locked", props.locked.value, props.locked.mixed, props.locked.apply);
}

void shared_appearance_rows(SharedFieldProps& props) {
    // The three text rows depend on this flag; the border, fill and line rows below are drawn
    // whatever it says.
    if (props.has_text_style) {
        grid_row("Font Size:", props.font_size,
                 [&] { font_size_editor(props); });
        grid_row("Font:", props.font, [&] { font_editor(props); });
        grid_row("Text Color:", props.text_colour,
                 [&] { text_colour_editor(props); });
    }
    shared_colour_row("Border Color:", props.border_colour);
    shared_colour_row("Fill Color:", props.fill_colour);
    grid_row("Line Thickness:", props.line_thickness,
             [&] { line_thickness_editor(props); });
    grid_row("Line Style:", props.line_style,
             [&] { line_style_editor(props); });
}

void shared_option_rows(SharedFieldProps& props) {
    // The tests are independent, not a chain: all_text brings alignment, Multi-line and the limit,
    // while all_choice alone brings alignment only. When none of the conditions holds, the tab
    // consists of the flag rows.
    if (props.all_text || props.all_choice)
        shared_alignment_row(props);
    if (props.all_text) {
        shared_yes_no_row("Multi-line", props.multiline.value, props.multiline.mixed,
                          props.multiline.apply);
        grid_row("Character limit:", props.character_limit,
                 [&] { character_limit_editor(props); });
    }
    if (props.all_check_or_radio)
        grid_row("Button Style:", props.button_style,
                 [&] { button_style_editor(props); });
    // Bound by reference so that a tick or a pick lands in `props.flags`. The name is also what
    // the drop-down's id is made from, so two flags of one name would share an id.
    for (SharedFlag& flag : props.flags)
        shared_yes_no_row(flag.name, flag.value, flag.mixed, flag.apply);
}

}  // namespace

void shared_grid(SharedFieldProps& props) {
    // There is no default case: a tab value outside these three draws no rows.
    switch (props.tab) {
    case SharedTab::General: shared_general_rows(props); break;
    case SharedTab::Appearance: shared_appearance_rows(props); break;
    case SharedTab::Options: shared_option_rows(props); break;
    }
}

void shared_colour_row(std::string_view label, widgets::PropertyRow<widgets::OptionalColour>& row) {
    // The label serves twice, as the row's text and as the id scope of the colour editor. Border
    // and fill share this code and are told apart by it.
    grid_row(label, row, [&] { optional_colour_editor(label, row); });
}

void shared_alignment_row(SharedFieldProps& props) {
    grid_row("Alignment:", props.alignment,
             [&] { alignment_editor(props); });
}

void shared_yes_no_row(std::string_view label, bool& value, bool mixed, bool& apply) {
    // `apply` is captured by reference and read only when the row calls the cell, so a tick
    // changed by then already decides whether the editor is enabled.
    forms::yes_no_property_row(label, value, mixed, apply,
                                 [&] { yes_no_editor(label, value, apply); });
}

void tooltip_editor(SharedFieldProps& props) {
    editor_cell(props.tooltip.apply, [&](bool on) { tooltip_edit(on, props.tooltip.value); });
}

void font_size_editor(SharedFieldProps& props) {
    editor_cell(props.font_size.apply, [&](bool on) { font_size_drag(on, props.font_size.value); });
}

void font_editor(SharedFieldProps& props) {
    // Unticked, the row names the selection's own font ("Custom font", "Mixed"); ticked, the
    // standard font that will be written.
    const std::string closed(
        i18n::tr(props.font.apply ? widgets::label_of(widgets::font_labels, props.font.value)
                                  : std::string_view(props.font_name)));
    // `closed` owns its text, so the view given to the combo stays valid while it is drawn. The
    // tick chooses both the text and whether the combo is enabled: an unticked row shows
    // `font_name`, and ticking it switches to the label of `font.value`.
    editor_cell(props.font.apply, [&](bool on) { font_combo(on, closed, props.font.value); });
}

void text_colour_editor(SharedFieldProps& props) {
    editor_cell(props.text_colour.apply,
                [&](bool on) { colour_button_body(on, props.text_colour.value); });
}

void optional_colour_editor(std::string_view label,
                            widgets::PropertyRow<widgets::OptionalColour>& row) {
    // `row.value` carries the optional colour as a whole, so the one tick covers both the colour
    // and its absence.
    editor_cell(row.apply, [&](bool on) { optional_colour_group(on, label, row.value); });
}

void line_thickness_editor(SharedFieldProps& props) {
    editor_cell(props.line_thickness.apply,
                [&](bool on) { line_thickness_drag(on, props.line_thickness.value); });
}

void line_style_editor(SharedFieldProps& props) {
    editor_cell(props.line_style.apply,
                [&](bool on) { line_style_combo(on, props.line_style.value); });
}

void alignment_editor(SharedFieldProps& props) {
    editor_cell(props.alignment.apply,
                [&](bool on) { shared_alignment_combo(on, props.alignment.value); });
}

void character_limit_editor(SharedFieldProps& props) {
    editor_cell(props.character_limit.apply,
                [&](bool on) { character_limit_drag(on, props.character_limit.value); });
}

void button_style_editor(SharedFieldProps& props) {
    editor_cell(props.button_style.apply,
                [&](bool on) { button_style_combo(on, props.button_style.value); });
}

void yes_no_editor(std::string_view label, bool& value, bool apply) {
    // The tick comes in by value because this editor only reads it; `value` is a reference and
    // takes the pick.
    editor_cell(apply, [&](bool on) { yes_no_combo(on, label, value); });
}

bool tooltip_edit(bool enabled, std::string& tooltip) {
    return disabled_unless(enabled, [&] {
        // The width applies to the next widget only, so it has to be set directly before the
        // field. It sits inside the closure because the closure is what runs in the cell.
        ImGui::SetNextItemWidth(shared_cell_width(280));
        return widgets::input_text("##shared-tooltip", tooltip);
    });
}

bool font_size_drag(bool enabled, double& size) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(140));
        // The ceiling is the shared font size limit; the line thickness field uses the same
        // control with a limit of its own.
        return widgets::points_field("##shared-font-size", size, widgets::max_font_size);
    });
}

bool font_combo(bool enabled, std::string_view closed, std::uint8_t& font) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(160));
        return widgets::font_combo("##shared-font", closed, font);
    });
}

bool colour_button_body(bool enabled, std::array<double, 3>& colour) {
    return disabled_unless(enabled, [&] {
        return widgets::colour_button("##shared-text-colour", "Text Color:", colour);
    });
}

bool optional_colour_group(bool enabled, std::string_view id, widgets::OptionalColour& colour) {
    // The copy gives the id a terminating null, which a string_view does not promise and c_str()
    // needs. It is made outside the closure and outlives the draw.
    const std::string scope(id);
    return disabled_unless(enabled,
                           [&] { return widgets::optional_colour_editor(scope.c_str(), colour); });
}

bool line_thickness_drag(bool enabled, double& width) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(140));
        return widgets::points_field("##shared-line-thickness", width, widgets::max_line_thickness);
    });
}

bool line_style_combo(bool enabled, std::uint8_t& style) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(160));
        // The list is filled by border_style_choices, while the labels name the current style; the
        // button style row is built the same way from its own labels and choices.
        return widgets::label_combo("##shared-line-style", widgets::line_style_labels, style,
                                    field_props::border_style_choices);
    });
}

bool shared_alignment_combo(bool enabled, std::uint64_t& alignment) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(140));
        return widgets::alignment_combo("##shared-alignment", alignment);
    });
}

bool character_limit_drag(bool enabled, std::uint64_t& limit) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(140));
        return widgets::char_limit_field("##shared-char-limit", limit);
    });
}

bool button_style_combo(bool enabled, std::uint8_t& style) {
    return disabled_unless(enabled, [&] {
        ImGui::SetNextItemWidth(shared_cell_width(160));
        return widgets::label_combo("##shared-button-style", widgets::button_style_labels, style,
                                    field_props::check_style_choices);
    });
}

bool yes_no_combo(bool enabled, std::string_view row_label, bool& value) {
    return disabled_unless(enabled, [&] {
        // The row's label keeps the ids apart: "Read Only" gives "##yes_no_Read Only" and "Locked"
        // gives "##yes_no_Locked". It must be the untranslated label, or the id would change with
        // the language.
        const std::string id = "##yes_no_" + std::string(row_label);
        bool changed = false;
        // end_combo belongs only to a list that opened. While the list is closed `changed` stays
        // false, since nothing can be picked.
        if (widgets::begin_combo(id.c_str(), row_label, i18n::tr(widgets::yes_no_text(value)))) {
            changed = yes_no_choices(value);
            widgets::end_combo();
        }
        return changed;
    });
}

// Entry ids stay English, so the toolkit's memory survives a language change.
bool yes_no_choices(bool& value) {
    bool changed = false;
    for (const bool option : {true, false}) {
        const std::string_view english = widgets::yes_no_text(option);
        const std::string entry = std::string(i18n::tr(english)) + "##" + std::string(english);
        // Clicking the option already in force is not a change. With `value` false, clicking "Yes"
        // stores true and reports it, while clicking "No" leaves both `value` and `changed` alone.
        if (widgets::selectable(entry.c_str(), value == option) && value != option) {
            value = option;
            changed = true;
        }
    }
    return changed;
}

}  // namespace folionix::ui::field_props

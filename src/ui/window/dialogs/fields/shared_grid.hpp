#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/field_props/shared_field_props.hpp"
#include "ui/widgets/property_row.hpp"

// The rows of Shared Field Properties: a tick to apply, the editor, and "Mixed" where the
// selected fields differ.
namespace folionix::ui::field_props {

// Draws the rows of the state's tab into the three-column grid the caller has opened and edits
// the state in place.
void shared_grid(SharedFieldProps& props);

// Rows drawn the same way wherever they appear: the tick, the editor and "Mixed". A colour
// row's and a yes/no row's editor ids come from the English label.
void shared_colour_row(std::string_view label, widgets::PropertyRow<widgets::OptionalColour>& row);
void shared_alignment_row(SharedFieldProps& props);
void shared_yes_no_row(std::string_view label, bool& value, bool mixed, bool& apply);

// Editor cells: each takes its row's tick as it stands when the cell is drawn (so ticking
// enables the editor on the same frame), opens the editor's area and draws the body.
void tooltip_editor(SharedFieldProps& props);
void font_size_editor(SharedFieldProps& props);
void font_editor(SharedFieldProps& props);
void text_colour_editor(SharedFieldProps& props);
void optional_colour_editor(std::string_view label,
                            widgets::PropertyRow<widgets::OptionalColour>& row);
void line_thickness_editor(SharedFieldProps& props);
void line_style_editor(SharedFieldProps& props);
void alignment_editor(SharedFieldProps& props);
void character_limit_editor(SharedFieldProps& props);
void button_style_editor(SharedFieldProps& props);
void yes_no_editor(std::string_view label, bool& value, bool apply);

// Editor bodies: greyed out and deaf unless `enabled`; true when the value changed.
bool tooltip_edit(bool enabled, std::string& tooltip);
bool font_size_drag(bool enabled, double& size);
// `closed` is the text the closed box shows, already translated where it is a word.
bool font_combo(bool enabled, std::string_view closed, std::uint8_t& font);
bool colour_button_body(bool enabled, std::array<double, 3>& colour);
bool optional_colour_group(bool enabled, std::string_view id, widgets::OptionalColour& colour);
bool line_thickness_drag(bool enabled, double& width);
bool line_style_combo(bool enabled, std::uint8_t& style);
bool shared_alignment_combo(bool enabled, std::uint64_t& alignment);
bool character_limit_drag(bool enabled, std::uint64_t& limit);
bool button_style_combo(bool enabled, std::uint8_t& style);
// A Yes/No drop-down whose id comes from the row's English label.
bool yes_no_combo(bool enabled, std::string_view row_label, bool& value);

// The open list of a Yes/No drop-down: "Yes" then "No", translated; picking the other one
// stores it.
bool yes_no_choices(bool& value);

}  // namespace folionix::ui::field_props

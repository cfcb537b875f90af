#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <imgui.h>

// The rows of a dialog that changes one property of many form fields at once: a tick box that
// chooses whether the property is written, its editor (usable only while ticked) and "Mixed"
// when the fields disagree.
namespace folionix::ui::widgets {

template <typename T>
struct PropertyRow {
    T value{};
    bool mixed = false;  // the selected fields hold different values
    bool apply = false;  // only ticked rows are written to the fields
};

// Labels of the drop-down values, in value order (English; translated where shown).
inline constexpr std::array<std::string_view, 3> alignment_labels = {"Left", "Center", "Right"};
inline constexpr std::array<std::string_view, 6> button_style_labels = {
    "Check", "Circle", "Cross", "Diamond", "Square", "Star"};
inline constexpr std::array<std::string_view, 5> line_style_labels = {"Solid", "Dashed", "Beveled",
                                                                      "Inset", "Underline"};
inline constexpr std::array<std::string_view, 3> font_labels = {"Helvetica", "Times Roman",
                                                                "Courier"};

// English closed texts: an unknown alignment reads "Left", an unknown style its first label.
std::string_view alignment_text(std::uint64_t value);
std::string_view yes_no_text(bool value);
std::string_view label_of(std::span<const std::string_view> labels, std::uint8_t value);

// The three cells of one row of the dialog's three-column table: the tick box, the editor in
// an area of its own one line high (disabled while unticked; its ids are scoped by the
// untranslated label) and "Mixed" or an empty cell, so the columns stay in place.
void property_row_begin(std::string_view label, bool& apply);
void property_row_end(bool mixed);
// The same cells one at a time, for rows whose editor disables itself: the tick box (opening
// the row's id scope), the editor's area, and the "Mixed" cell (closing the scope).
void apply_cell(std::string_view label, bool& apply);
void begin_editor_area();
void end_editor_area();
void mixed_cell(bool mixed);

template <typename T, typename Editor>
void property_row(std::string_view label, PropertyRow<T>& row, Editor&& editor) {
    property_row_begin(label, row.apply);
    std::forward<Editor>(editor)(row.value);
    property_row_end(row.mixed);
}

// Value editors of the rows. Sizes and thicknesses change by a quarter point per point dragged.
inline constexpr double max_font_size = 100;  // 0 means automatic size
inline constexpr double max_line_thickness = 12;
inline constexpr std::uint64_t max_char_limit = 1000000;  // 0 means no limit
// A size in points kept as the field holds it: a float would turn 10.1 into 10.1000003815.
bool points_field(const char* id, double& points, double max);
bool char_limit_field(const char* id, std::uint64_t& limit);
bool alignment_combo(const char* id, std::uint64_t& alignment);

// A Yes/No drop-down whose id comes from the row label, so no two rows share one.
bool yes_no_combo(std::string_view row_label, bool& value);
// A drop-down over a one-byte value with the given labels; `choices` draws its open list when
// given, else the labels are listed.
bool label_combo(const char* id, std::span<const std::string_view> labels, std::uint8_t& value,
                 bool (*choices)(std::uint8_t&) = nullptr);
// The open list of such a drop-down: the translated labels, storing the index of the one chosen.
bool label_combo_entries(std::span<const std::string_view> labels, std::uint8_t& value);

// A border or fill colour that a field may lack. Unticking "No color" gives black, so the
// colour that appears is the one the button then shows.
struct OptionalColour {
    bool present = false;
    std::array<std::uint8_t, 3> rgb{};
    bool operator==(const OptionalColour&) const = default;
};
OptionalColour with_no_colour(OptionalColour colour, bool none);
// A "No color" tick box and the colour button side by side. Picking a colour means the field
// has one, even if "No color" was ticked. True when the value changed.
bool optional_colour_editor(const char* id, OptionalColour& colour);

// The "Font:" drop-down shows the name the dialog gives for the current font (already
// translated where it is a word like "Mixed"); without one it falls back to the label of the
// stored value, so the closed box is never blank. font_closed_text answers in English.
std::string_view font_closed_text(std::string_view display_name, std::uint8_t font);
bool font_combo(const char* id, std::string_view display_name, std::uint8_t& font);

}  // namespace folionix::ui::widgets

namespace folionix::ui::field_props {

// The open lists of a field's drop-downs, each storing the index of the entry chosen: the fonts
// (their own names, in every language), the border styles and the check styles (translated).
bool font_choices(std::uint8_t& font);
bool border_style_choices(std::uint8_t& style);
bool check_style_choices(std::uint8_t& style);

}  // namespace folionix::ui::field_props

namespace folionix::ui::forms {

// A whole Yes/No row of the table: the tick, the Yes/No choice and "Mixed". A table whose
// cells draw their own choice box hands it in as `choice`.
void yes_no_property_row(std::string_view label, bool& value, bool mixed, bool& apply,
                         const std::function<void()>& choice = {});
inline void yes_no_property_row(std::string_view label, widgets::PropertyRow<bool>& row) {
    yes_no_property_row(label, row.value, row.mixed, row.apply);
}

}  // namespace folionix::ui::forms

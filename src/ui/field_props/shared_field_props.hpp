#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/widgets/property_row.hpp"

// Shared Field Properties: the properties several selected fields have in common. Each row is
// written to every field only when ticked; "Mixed" marks a row whose fields disagree.
namespace folionix::ui::field_props {

enum class SharedTab : std::uint8_t { General = 0, Appearance = 1, Options = 2 };

// One further option flag of the selection's kind. `value` holds the sense the row shows: for
// an inverted flag ("Scroll long text") it is on while the bit is clear.
struct SharedFlag {
    std::string_view name;  // English
    std::uint32_t bit = 0;
    bool inverted = false;
    bool value = false;
    bool mixed = false;
    bool apply = false;
};

struct SharedFieldProps {
    std::uint64_t document = 0;      // the document whose fields were selected
    std::vector<std::string> names;  // their full names, each once
    std::optional<std::string> message;
    SharedTab tab = SharedTab::General;

    // General
    widgets::PropertyRow<std::string> tooltip;
    widgets::PropertyRow<bool> read_only;
    widgets::PropertyRow<bool> required;
    widgets::PropertyRow<bool> locked;
    // Appearance
    widgets::PropertyRow<double> font_size;  // 0: automatic
    widgets::PropertyRow<std::uint8_t> font;  // 0 Helvetica, 1 Times Roman, 2 Courier
    std::string font_name;  // shown while the Font row is unticked: the name, "Custom font" or "Mixed"
    widgets::PropertyRow<std::array<double, 3>> text_colour;
    widgets::PropertyRow<widgets::OptionalColour> border_colour;
    widgets::PropertyRow<widgets::OptionalColour> fill_colour;
    widgets::PropertyRow<double> line_thickness;
    widgets::PropertyRow<std::uint8_t> line_style;  // Solid, Dashed, Beveled, Inset, Underline
    // Options
    widgets::PropertyRow<std::uint64_t> alignment;
    widgets::PropertyRow<bool> multiline;
    widgets::PropertyRow<std::uint64_t> character_limit;  // 0: no limit
    widgets::PropertyRow<std::uint8_t> button_style;      // Check … Star
    std::vector<SharedFlag> flags;

    // What the selection is made of; it decides which rows and tabs are offered.
    bool all_text = false;
    bool all_choice = false;
    bool all_check_or_radio = false;
    bool has_text_style = false;
};

// The Options tab has rows only for a selection of one family of fields.
bool has_option_rows(const SharedFieldProps& props);
// The note under the current tab's rows, translated, when that tab has one for the selection.
std::optional<std::string_view> shared_tab_hint(const SharedFieldProps& props);

// The record for the named fields (the first field's values, "Mixed" where a later one
// differs, nothing ticked, the General tab shown). Refused with a message when a name is
// missing, fewer than two fields are named, or a field has no widget on any page.
std::expected<SharedFieldProps, std::string> read_shared_props(
    const cos::Document& document, std::span<const folionix::forms::Field> fields,
    std::vector<std::string> names, std::uint64_t document_id);

// One change-field-properties edit per field for the ticked properties that apply to its kind
// and differ from what the field holds; the message "The field {name} no longer exists." when a
// selected field has gone, translated before the name is put in (a filled text is in no
// catalogue).
std::expected<std::vector<engine::EditOp>, std::string> shared_edits(
    const SharedFieldProps& props, const cos::Document& document,
    std::span<const folionix::forms::Field> fields);

}  // namespace folionix::ui::field_props

#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/widgets/property_row.hpp"

// Shared Field Properties: the properties several selected fields have in common. Each row is
// written to every field only when ticked; "Mixed" marks a row whose fields disagree.
namespace folionix::ui::field_props {

struct SharedFieldProps {
    std::uint64_t document = 0;      // the document whose fields were selected
    std::vector<std::string> names;  // their full names, each once
    std::optional<std::string> message;
    widgets::PropertyRow<bool> read_only;
    widgets::PropertyRow<bool> required;
    widgets::PropertyRow<bool> multiline;
    widgets::PropertyRow<float> font_size;  // 0: automatic
    widgets::PropertyRow<std::uint64_t> alignment;
    widgets::PropertyRow<widgets::OptionalColour> border_colour;
    widgets::PropertyRow<widgets::OptionalColour> fill_colour;
};

// The record for the named fields (the first field's values, "Mixed" where a later one
// differs, nothing ticked); none when a name is missing from the document.
std::optional<SharedFieldProps> read_shared_props(const cos::Document& document,
                                                  std::span<const folionix::forms::Field> fields,
                                                  std::vector<std::string> names,
                                                  std::uint64_t document_id);

// One change-field-properties edit per field with something ticked that applies to its kind;
// the message "The field {name} no longer exists." when a selected field has gone.
std::expected<std::vector<engine::EditOp>, std::string> shared_edits(
    const SharedFieldProps& props, std::span<const folionix::forms::Field> fields);

}  // namespace folionix::ui::field_props

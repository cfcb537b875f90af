#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"
#include "forms/author/patch_field.hpp"
#include "forms/field.hpp"
#include "ui/field_props/field_dialog.hpp"

// Reading a field into the properties dialog's record and turning the confirmed record back
// into one change of the document.
namespace folionix::ui::field_props {

// The dialog's record for the field named `full_name` with `widget` selected (the first widget
// when that one doesn't exist), its snapshot holding the same values; none when the document
// has no such field.
std::optional<FieldPropsState> read_field_dialog(const cos::Document& document,
                                             std::span<const folionix::forms::Field> fields,
                                             std::string_view full_name, std::uint64_t widget,
                                             std::uint8_t tab = kGeneralTab);

// What differs between the record and its snapshot; none when nothing does or there is no
// snapshot.
std::optional<folionix::forms::FieldPatch> collect_changes(const FieldPropsState& dialog);

// The change-field-properties edit of the confirmed record, or none when nothing changed.
std::optional<engine::EditOp> field_dialog_edit(const FieldPropsState& dialog);

// The font a default appearance names, as the Font row offers it: 0 Helvetica, 1 Times Roman,
// 2 Courier; none for any other font.
std::optional<std::uint8_t> standard_font(std::string_view resource_name);

}  // namespace folionix::ui::field_props

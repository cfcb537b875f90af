#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"
#include "forms/script_hook.hpp"

namespace folionix::forms {

// Field flag bits value setting tests.
inline constexpr std::uint32_t kFlagNoToggleToOff = 0x4000;
inline constexpr std::uint32_t kFlagComboEdit = 0x40000;
inline constexpr std::uint32_t kFlagMultiSelect = 0x200000;

// "Text", "CheckBox", ... as messages name a kind.
std::string_view field_kind_name(FieldKind kind);

// Sets the field with exactly this full name, copies the value to same-named fields of the same
// kind, then recalculates the form.
Result<void> set_field_value(cos::Document& document, std::string_view full_name,
                             const FieldValue& value, FieldScriptRunner& runner);

// Converts and checks the value for the field's kind and writes it with new appearances. The
// record is trusted: read-only and existence are the caller's checks; no recalculation.
Result<void> apply_value(cos::Document& document, const Field& field, const FieldValue& value,
                         FieldScriptRunner& runner);

// Applies the value as apply_value does, then gives the fields of `listed` that share the field's
// full name and kind (separate field objects under one name) the value it now holds. The record
// is trusted as by apply_value; no recalculation.
Result<void> apply_value_to_named(cos::Document& document, const Field& field,
                                  const std::vector<Field>& listed, const FieldValue& value,
                                  FieldScriptRunner& runner);

// Turns a check box or radio group to the state name, or off when none is given.
Result<void> set_on_state(cos::Document& document, const Field& field,
                          const std::optional<std::string>& state);

// The on-state a text names: a widget's own state, or the state beside a matching export value.
std::optional<std::string> on_state_for_value(const Field& field, std::string_view text);

// V as a text string (removed when empty); RV always removed.
Result<void> set_text_value(cos::Document& document, cos::ObjectId field_id, std::string_view text);

// Resets the named fields (every field when none are given) to their defaults and recalculates;
// answers how many fields changed. Every name is checked before anything is written.
Result<std::uint64_t> reset_fields(cos::Document& document,
                                   const std::optional<std::vector<std::string>>& names);

// What a rejecting validate script that names no message of its own shows.
std::string invalid_value_message(std::string_view field_name);

// Runs the field's keystroke and validate scripts; answers the value to store.
Result<std::string> run_entry_scripts(cos::Document& document, const Field& field,
                                      std::string value, FieldScriptRunner& runner);

// Told how many of the changes are applied, of how many, after each one.
using ChangesApplied = std::function<void(std::size_t done, std::size_t total)>;

// Applies what scripts changed in other fields: values, read-only and required bits, display.
Result<void> apply_field_changes(cos::Document& document, const std::vector<FieldChange>& changes,
                                 std::string_view edited_name, const ChangesApplied& told = {});

Result<void> apply_changes_and_recalculate(cos::Document& document,
                                           const std::vector<FieldChange>& changes,
                                           FieldScriptRunner& runner,
                                           const ChangesApplied& told = {});

// The first value text of every field named `name` or below it ("name." prefix), in list order.
std::vector<std::string> field_values_by_name(const std::vector<Field>& fields,
                                              std::string_view name);

// The top row of a list box so that its selection is visible; saturating, rows 0 count as 1.
std::uint64_t list_top_index(std::uint64_t top, const std::vector<std::uint64_t>& selected,
                             std::uint64_t rows, std::uint64_t count);

}  // namespace folionix::forms

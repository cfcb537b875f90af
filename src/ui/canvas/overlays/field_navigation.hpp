#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"

// Moving the inline field editor with Tab and Shift+Tab, and the arrow keys of a list box.
namespace folionix::ui::canvas {

struct FieldStop {
    std::string field;  // full name
    std::uint64_t widget = 0;
    std::uint64_t page = 0;
    bool operator==(const FieldStop&) const = default;
};

// Every widget that can be typed into, in field and widget order, of fields that are not
// read-only text, combo or list boxes, with a known page and not hidden; then sorted by page,
// keeping document order within a page.
std::vector<FieldStop> field_tab_order(std::span<const folionix::forms::Field> fields);

// The stop after (or before) the edited widget, wrapping at either end. A widget that is not in
// the order steps from its field's first stop; none when the field has no stop at all.
std::optional<FieldStop> next_field_stop(std::span<const FieldStop> order, const std::string& field,
                                         std::uint64_t widget, bool forward);

// Up or Down on a list box: the value-setting edit for the neighbouring option, none at either
// end. A value that is not among the options counts as standing on the first.
std::optional<engine::EditOp> list_box_step(const folionix::forms::Field& field, bool up);

}  // namespace folionix::ui::canvas

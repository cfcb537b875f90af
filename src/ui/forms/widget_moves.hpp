#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "ui/forms/field_records.hpp"

namespace folionix::ui::forms {

// A widget the user placed anew in the link and form-field dialogs.
struct WidgetMove {
    std::optional<std::string> field;  // full name; none yields nothing
    std::uint64_t widget = 0;          // index in the field's widget list
    std::array<double, 4> rect{};      // left, bottom, right, top
};

// Below this on every side a widget has not moved.
inline constexpr double widget_move_tolerance = 1e-6;

// A change-field-properties edit for each move of an existing widget of an existing field by
// more than the tolerance on at least one side; the edit sets that widget's new rectangle and
// nothing else. Other entries yield nothing.
std::vector<engine::EditOp> widget_moves(const std::vector<WidgetMove>& moves,
                                         const std::vector<Field>& fields);

}  // namespace folionix::ui::forms

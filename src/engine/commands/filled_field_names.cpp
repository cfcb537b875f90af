/*
 * Collects what an edit fills or clears, recursing into batches; both outputs are only added to or
 * set, never reset, so one pair can gather over several edits.
 */
#include "engine/commands/filled_field_names.hpp"

namespace folionix::engine {

void filled_field_names(const EditOp& op, std::vector<std::string>& names, bool& cleared) {
    if (const auto* fill = std::get_if<EditOp::FillField>(&op.data)) {
        names.push_back(fill->name);
    } else if (std::holds_alternative<EditOp::ClearForm>(op.data)) {
        cleared = true;
    } else if (const auto* batch = std::get_if<EditOp::Batch>(&op.data)) {
        for (const EditOp& inner : batch->operations)
            filled_field_names(inner, names, cleared);
    }
}

}  // namespace folionix::engine

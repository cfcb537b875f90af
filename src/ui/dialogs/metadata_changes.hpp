#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "engine/commands/edit_op.hpp"

namespace folionix::ui::dialogs {

// One set-metadata edit for each (key, edited text) of the Document Properties form whose text,
// trimmed, differs from the document's current entry, trimmed (a missing entry counts as
// empty). The edit carries the text as typed: spaces added around a value change nothing,
// while a real change keeps the user's spacing.
std::vector<engine::EditOp> metadata_changes(
    const cos::Document& document, const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace folionix::ui::dialogs

/*
 * Compares the form's fields with the document's info entries, only reading the document, and
 * gathers the edits in the form's order.
 */
#include "ui/dialogs/metadata_changes.hpp"

#include "base/white_space.hpp"
#include "organize/info_entries.hpp"

namespace folionix::ui::dialogs {

std::vector<engine::EditOp> metadata_changes(
    const cos::Document& document, const std::vector<std::pair<std::string, std::string>>& form) {
    std::vector<engine::EditOp> edits;
    for (const auto& [key, edited] : form) {
        const std::string current = organize::info_string(document, key).value_or("");
        // Blanking a field that has text still counts as a change and yields an edit.
        if (base::trim_white_space(current) == base::trim_white_space(edited))
            continue;
        edits.push_back({engine::EditOp::SetMetadata{.key = key, .value = edited}});
    }
    return edits;
}

}  // namespace folionix::ui::dialogs

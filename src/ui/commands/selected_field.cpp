/*
 * Goes from the tab to its document id, then to that document's selection, and copies the primary
 * widget out, so the result outlives changes to the map.
 */
#include "ui/commands/selected_field.hpp"

namespace folionix::ui::commands {

std::optional<forms::SelectedWidget> selected_field(
    std::span<const settings::DocumentTab> tabs, std::size_t tab,
    const std::map<std::uint64_t, forms::FieldSelection>& selections) {
    const auto found = selections.find(tabs[tab].document_id);
    if (found == selections.end()) return std::nullopt;
    return found->second.primary;
}

}  // namespace folionix::ui::commands

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/commands/edit_op.hpp"
#include "engine/session/open_document.hpp"
#include "ui/tags/tags_panel_rules.hpp"

// The Tags page of the side panel: the document's structure tags as a tree that can be searched
// and folded, the selected tag's properties, its moves and its marked content. It changes only
// its own state; what a click asks of the document is handed back to the host.
namespace folionix::ui::panels {

struct TagsPanelResult {
    std::optional<std::uint64_t> go_to_page;
    std::optional<engine::EditOp> edit;
};

// The tree of the document as its state last read it, read again when the document changed.
std::shared_ptr<const tags::TagNodes> tag_tree_of(tags::TagPanelState& state,
                                                  const engine::OpenDocument& doc);

TagsPanelResult tags_panel(tags::TagPanelState& state, const engine::OpenDocument& doc,
                           bool may_edit);

}  // namespace folionix::ui::panels

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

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
std::shared_ptr<const tags::TagNodes> cached_tag_tree(tags::TagPanelState& state,
                                                  const engine::OpenDocument& doc);

TagsPanelResult tags_page(tags::TagPanelState& state, const engine::OpenDocument& doc,
                          bool may_edit);

// A button of the tag rows: on the same line when there is room, on a new one otherwise.
bool row_button(std::string_view shown, bool enabled, bool first = false);

}  // namespace folionix::ui::panels

namespace folionix::ui::tags {

// "Save tag properties" (sets the save click) and "Revert changes" (puts the selected tag's
// stored properties back into the edited ones at once).
void save_row(const TagButtons& enabled, const folionix::a11y::tags::TagNode& node,
              EditedTagTexts& edit, TagClicks& clicks);
// "Move tag earlier", "Move tag later" and "Mark as artifact", each setting its click.
void structure_row(const TagButtons& enabled, TagClicks& clicks);

}  // namespace folionix::ui::tags

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/session/open_document.hpp"
#include "ui/tags/tags_panel_rules.hpp"
#include "ui/theme/theme.hpp"

// The Tags page of the side panel: the document's structure tags as a tree that can be searched
// and folded, the selected tag's properties, its moves and its marked content. It reads only what
// its host hands it and changes only its own state; what a click asks of the document is handed
// back to the host.
namespace folionix::ui::a11y_ui {

struct TagsPanelOutcome {
    std::optional<std::uint64_t> go_to_page;
    std::optional<engine::EditOp> edit;
};

// `references`: the marked content of the selected tag, as the host read it.
TagsPanelOutcome tags_panel(const theme::Color& text_secondary, const theme::Color& text_muted,
                            std::uint64_t document,
                            std::span<const folionix::a11y::tags::TagNode> nodes,
                            std::span<const folionix::a11y::tags::TagContent> references,
                            TagsPanelState& state, bool may_edit);

// "Tag type", "Title", "Actual text", "Alternate text" and "Language", editing the buffer in
// place; greyed out and deaf to input unless enabled.
void tag_property_fields(bool enabled, tags::EditedTagTexts& edit);

}  // namespace folionix::ui::a11y_ui

namespace folionix::ui::panels {

struct PanelContext;

// The tree of the document as the cache last read it, read again when the document changed.
std::shared_ptr<const tags::TagNodes> cached_tag_tree(tags::TagTreeCache& cache,
                                                  const engine::OpenDocument& doc);

// The host of the Tags page for one frame: reads the tree and the selected tag's marked content,
// draws the page, then asks for its page turn and its edit.
void tags_tab(PanelContext& context, const engine::OpenDocument& doc);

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

/*
 * Applies a picked colour to the comment selected in the active tab. The selection is looked up in
 * the document's current comment list, tested against the tool, and sent on as a restyle edit
 * through the common edit path. Each test that fails returns early and leaves the document
 * untouched.
 */
#include "ui/window/page_view/tool_bar_recolour.hpp"

#include <algorithm>

#include "ui/dialogs/comment_props.hpp"
#include "ui/widgets/colour_swatches.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/page_view/document_annotations.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::canvas {

void recolour_selected_comment(AppCore& app, settings::CommentToolKind tool,
                               const settings::Rgb& colour) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return;
    const settings::DocumentTab& tab = app.tabs[*app.active_tab];
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (!tab.selected_comment || doc == nullptr || !doc->document)
        return;
    const auto listed = comments_now(find_tab_view(app, doc->id), *doc);
    const auto [page, index] = *tab.selected_comment;
    // The selection is a page and index pair, so both must match; a selection whose comment is no
    // longer listed finds nothing.
    const auto found = std::ranges::find_if(
        *listed, [&](const annot::Comment& c) { return c.page == page && c.index == index; });
    if (found == listed->end() || found->in_reply_to)
        return;
    if (!comment_style::recolours_comment(tool,
                                          comment_props::tool_for(found->subtype, std::nullopt)))
        return;
    // Colour and target are the only fields filled in; the rest of the restyle keeps its defaults.
    engine::EditOp::RestyleComment restyle;
    restyle.colour = engine::Colour{colour[0], colour[1], colour[2]};
    restyle.comment = engine::CommentRef{page, index};
    editing::apply_edit(app, engine::EditOp{std::move(restyle)});
}

}  // namespace folionix::ui::canvas

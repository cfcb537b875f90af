/*
 * Turns the look of an existing comment into the saved style of the tool that makes such comments,
 * and adds file attachments drawn in their tool's saved style. Both sides meet in
 * app.settings.comment_styles, which set_tool_style_from writes and add_attachment_comment reads.
 * Each comment is looked up afresh in the current document from its page and index.
 */
#include "ui/window/commands/comment_defaults.hpp"

#include <algorithm>

#include "annot/comment_list.hpp"
#include "annot/edit/comment_style.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/overlays/tool_style.hpp"
#include "ui/menus/tool_strip.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::comments {

namespace {

// An open entry whose document pointer is null counts as no document, so callers may dereference
// doc->document after one null test.
const engine::OpenDocument* loaded_current_document(const AppCore& app) {
    const engine::OpenDocument* doc = app.current_document();
    return doc != nullptr && doc->document ? doc : nullptr;
}

}  // namespace

void make_style_default(AppCore& app, std::uint64_t page, std::uint64_t index) {
    const engine::OpenDocument* doc = loaded_current_document(app);
    if (doc == nullptr) return;
    const auto style = annot::comment_style(*doc->document, page, index);
    if (!style) return;
    const comment_props::Appearance look =
        comment_props::form_for(*style, engine::CommentRef{page, index}).appearance;
    set_tool_style_from(app, page, index, look);
}

// The tool's value is used as an index into tool_strip::comment_tools(), so that table must keep
// the order of the tool kinds.
void set_tool_style_from(AppCore& app, std::uint64_t page, std::uint64_t index,
                         const comment_props::Appearance& look) {
    const engine::OpenDocument* doc = loaded_current_document(app);
    if (doc == nullptr) return;
    const std::vector<annot::Comment> listed =
        doc->content_watch()->page_comments(*doc->document, doc->page_ids(), page);
    // A reply at this index is treated as not found, and the function then ends without storing
    // anything.
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const annot::Comment& c) {
        return c.page == page && c.index == index && !c.in_reply_to;
    });
    if (found == listed.end()) return;
    // The subtype alone does not tell a line from an arrow, so the line endings are read too. If
    // the style can't be read, tool_for gets an empty optional.
    const auto sampled = annot::comment_style(*doc->document, page, index);
    const auto tool = comment_props::tool_for(
        found->subtype, sampled ? sampled->line_endings : std::optional<std::vector<std::uint8_t>>{});
    if (!tool) return;
    // A tool without a saved entry stores nothing, yet the user is told what the look is now.
    comment_props::make_style_default(app.settings.comment_styles, *tool, look);
    // The tool is named as its button names it, so the user finds the tool the message means.
    const std::string_view label =
        tool_strip::comment_tools()[static_cast<std::size_t>(*tool)].label;
    app.set_status_with("New {tool} comments will look like this one",
                        {{"tool", i18n::lowercase_label(i18n::tr(label))}});
}

bool add_attachment_comment(AppCore& app, std::uint64_t page, engine::Point at,
                            std::string file_name, engine::SharedBytes bytes,
                            const WaitCard& card) {
    // One comment per pick: afterwards the view goes back to selecting unless tools are kept.
    app.command_state.tool_used = true;
    // The file name and bytes are moved into the edit, so neither may be used after this
    // statement.
    engine::EditOp edit = canvas::tool_comment_edit(
        app.settings.comment_styles, settings::CommentToolKind::Attach, app.settings.author,
        engine::comment_tool::FileAttachment{at, std::move(file_name), std::move(bytes), 0}, page,
        {});
    // tool_used is already set while the window waits here; a failed edit clears it, so the pick
    // does not count as a use.
    const bool applied = editing::apply_long_edit(app, std::move(edit), card);
    if (!applied) app.command_state.tool_used = false;
    return applied;
}

}  // namespace folionix::ui::comments

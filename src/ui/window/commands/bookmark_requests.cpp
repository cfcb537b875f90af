#include "ui/window/commands/bookmark_requests.hpp"

#include <string>
#include <variant>
#include <vector>

#include "i18n/lookup.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::editing {

namespace {

// The document's bookmarks: the panel's reading when it is of the document as it stands (a long
// outline costs as much to read again as the panel's own reading did), else read now into
// `read`.
const std::vector<panels::BookmarkNode>& tree_of(const widgets::SidePanelsState& side_panels,
                                                 const engine::OpenDocument* doc,
                                                 std::vector<panels::BookmarkNode>& read) {
    if (doc == nullptr || !doc->document)
        return read;
    if (const auto panel = side_panels.bookmarks.find(doc->id);
        panel != side_panels.bookmarks.end() && panel->second.read_at == doc->revision())
        return panel->second.tree;
    read = panels::bookmark_tree(*doc->document);
    return read;
}

}  // namespace

void apply_bookmark_request(AppCore& app, widgets::SidePanelsState& side_panels,
                            const panels::BookmarkRequest& request) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr)
        return;
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    const std::uint64_t page = tab->current_page;

    if (const auto* start = std::get_if<panels::bookmark_request::StartRename>(&request)) {
        std::vector<panels::BookmarkNode> read;
        side_panels.bookmark_rename = panels::BookmarkRename{
            start->path,
            panels::bookmark_title_at(tree_of(side_panels, doc, read), start->path).value_or("")};
        return;
    }
    std::vector<panels::BookmarkNode> read;
    const std::uint64_t top_level = tree_of(side_panels, doc, read).size();
    const std::optional<engine::EditOp> edit = panels::bookmark_edit(request, page, top_level);
    if (!edit)
        return;
    const bool committed = apply_edit(app, *edit);
    if (std::holds_alternative<panels::bookmark_request::Add>(request)) {
        // The new bookmark's title is ready to be typed over.
        if (committed) {
            side_panels.bookmark_rename =
                panels::BookmarkRename{{top_level}, std::string(i18n::tr("Untitled"))};
        }
        commands::show_side_panel(app, settings::SidePanel::Bookmarks);
    } else if (std::holds_alternative<panels::bookmark_request::FromStructure>(request)) {
        commands::show_side_panel(app, settings::SidePanel::Bookmarks);
    }
}

}  // namespace folionix::ui::editing

#include "ui/window/commands/bookmark_requests.hpp"

#include <future>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "i18n/lookup.hpp"
#include "ui/wait/wait_work.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::editing {

namespace {

// The panel's reading when it is of the document as it stands (a long outline costs as much to
// read again as the panel's own reading did).
const std::vector<panels::BookmarkNode>* current_tree(const widgets::SidePanelsState& side_panels,
                                                      const engine::OpenDocument& doc) {
    const auto panel = side_panels.bookmarks.find(doc.id);
    return panel != side_panels.bookmarks.end() && panel->second.read_at == doc.revision()
               ? &panel->second.tree
               : nullptr;
}

// The document's bookmarks: the panel's current reading, else read now into `read`.
const std::vector<panels::BookmarkNode>& tree_of(const widgets::SidePanelsState& side_panels,
                                                 const engine::OpenDocument* doc,
                                                 std::vector<panels::BookmarkNode>& read) {
    if (doc == nullptr || !doc->document)
        return read;
    if (const auto* tree = current_tree(side_panels, *doc))
        return *tree;
    read = panels::bookmark_tree(*doc->document);
    return read;
}

// The number of top-level bookmarks, counted on a fork of the document while the window thread
// makes the edit.
std::future<std::uint64_t> count_beside(const cos::Document& document) {
    try {
        return std::async(std::launch::async, [copy = document.fork().document] {
            return panels::top_level_bookmarks(copy);
        });
    } catch (const std::system_error&) {
        std::promise<std::uint64_t> counted;  // no thread to be had: counted here
        counted.set_value(panels::top_level_bookmarks(document));
        return counted.get_future();
    }
}

// Adding a bookmark relinks and recounts the whole outline (a third of a second for 100,000
// bookmarks): the window keeps answering meanwhile. A commit cannot stop half-way, so the card
// has no button.
WaitCard adding_card() {
    WaitCard card;
    card.job = "bookmark";
    card.title = i18n::tr("Adding a bookmark");
    return card;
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
    // A new bookmark goes after the top-level ones. Their number, which names the new one's row,
    // is the panel's current reading's; without one they are counted beside the edit, which
    // adds at the end when given any number past them, so the two run side by side.
    const bool adding = std::holds_alternative<panels::bookmark_request::Add>(request);
    std::optional<std::uint64_t> top_level;
    std::future<std::uint64_t> counting;
    if (adding && doc != nullptr && doc->document) {
        if (const auto* tree = current_tree(side_panels, *doc))
            top_level = tree->size();
        else
            counting = count_beside(*doc->document);
    }
    const std::optional<engine::EditOp> edit = panels::bookmark_edit(
        request, page, top_level.value_or(std::numeric_limits<std::uint64_t>::max()));
    const bool committed = edit && (adding ? apply_long_edit(app, *edit, adding_card())
                                           : apply_edit(app, *edit));
    if (counting.valid())
        top_level = counting.get();
    if (!edit)
        return;
    if (adding) {
        // The new bookmark's title is ready to be typed over.
        if (committed) {
            side_panels.bookmark_rename =
                panels::BookmarkRename{{top_level.value_or(0)}, std::string(i18n::tr("Untitled"))};
        }
        commands::show_side_panel(app, settings::SidePanel::Bookmarks);
    } else if (std::holds_alternative<panels::bookmark_request::FromStructure>(request)) {
        commands::show_side_panel(app, settings::SidePanel::Bookmarks);
    }
}

}  // namespace folionix::ui::editing

#include "ui/window/commands/bookmark_requests.hpp"

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "i18n/lookup.hpp"
#include "ui/wait/wait_work.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/command_support.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "platform/worker_registry.hpp"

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
// makes the edit; `wake` is called once it is there. The thread is let go: a count no longer
// wanted runs out without the frame waiting for it (as the last owner of an async's future would).
std::shared_future<std::uint64_t> count_beside(const cos::Document& document,
                                               std::function<void()> wake) {
    auto counted = std::make_shared<std::promise<std::uint64_t>>();
    std::shared_future<std::uint64_t> count = counted->get_future().share();
    try {
        std::thread(platform::counted_worker(
                        [counted, copy = document.fork().document, wake = std::move(wake)] {
                            counted->set_value(panels::top_level_bookmarks(copy));
                            if (wake) wake();
                        }))
            .detach();
    } catch (const std::system_error&) {
        counted->set_value(panels::top_level_bookmarks(document));  // no thread to be had
    }
    return count;
}

bool arrived(const std::shared_future<std::uint64_t>& count) {
    return count.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ready_to_rename(widgets::SidePanelsState& side_panels, std::uint64_t row) {
    side_panels.bookmark_rename = panels::BookmarkRename{{row}, std::string(i18n::tr("Untitled"))};
}

// Adding a bookmark to an outline whose links disagree relinks and recounts the whole of it (a
// third of a second for 100,000 bookmarks): the window keeps answering meanwhile. A commit
// cannot stop half-way, so the card has no button.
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
    // A new bookmark goes after the top-level ones, which the edit finds without counting them.
    // Their number names the new one's row: the panel's current reading's when it lists them
    // all, else counted beside the edit, the frames going on until the count is there.
    const bool adding = std::holds_alternative<panels::bookmark_request::Add>(request);
    std::optional<std::uint64_t> top_level;
    std::shared_future<std::uint64_t> counting;
    if (adding && doc != nullptr && doc->document) {
        const auto panel = side_panels.bookmarks.find(doc->id);
        const auto* tree = current_tree(side_panels, *doc);
        if (tree != nullptr && !panel->second.cut)
            top_level = tree->size();
        else
            counting = count_beside(*doc->document, app.wake);
    }
    const std::optional<engine::EditOp> edit =
        panels::bookmark_edit(request, page, std::numeric_limits<std::uint64_t>::max());
    const std::uint64_t document_id = tab->document_id;
    const bool committed = edit && (adding ? apply_long_edit(app, *edit, adding_card())
                                           : apply_edit(app, *edit));
    if (!edit)
        return;
    if (adding) {
        // The new bookmark's title is ready to be typed over.
        side_panels.counted_bookmark_row.reset();
        const engine::OpenDocument* added = app.engine.find(document_id);
        if (committed && counting.valid() && added != nullptr) {
            side_panels.counted_bookmark_row =
                widgets::CountedBookmarkRow{document_id, added->revision(), std::move(counting)};
            settle_counted_bookmark_row(app, side_panels);
        } else if (committed) {
            ready_to_rename(side_panels, top_level.value_or(0));
        }
        commands::show_side_panel(app, settings::SidePanel::Bookmarks);
    } else if (std::holds_alternative<panels::bookmark_request::FromStructure>(request)) {
        commands::show_side_panel(app, settings::SidePanel::Bookmarks);
    }
}

void settle_counted_bookmark_row(AppCore& app, widgets::SidePanelsState& side_panels) {
    auto& pending = side_panels.counted_bookmark_row;
    if (!pending) return;
    const engine::OpenDocument* doc = app.engine.find(pending->document);
    // Another change (or the document's close) came first: the count may name another row.
    if (doc == nullptr || doc->revision() != pending->revision) {
        pending.reset();
        return;
    }
    if (!arrived(pending->count)) return;
    ready_to_rename(side_panels, pending->count.get());
    pending.reset();
}

}  // namespace folionix::ui::editing

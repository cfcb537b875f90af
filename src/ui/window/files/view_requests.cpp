#include "ui/window/files/view_requests.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/files/tab_actions.hpp"

namespace folionix::ui::files {

namespace {

// Two tabs on one document share its page view: the active tab is the one that asked when it
// shows the document, so one click never closes two tabs.
std::optional<std::size_t> closing_tab(const AppCore& app, std::uint64_t document) {
    if (app.active_tab && *app.active_tab < app.tabs.size() &&
        app.tabs[*app.active_tab].document_id == document) {
        return app.active_tab;
    }
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id == document) return i;
    }
    return std::nullopt;
}

// Closing changes the tabs and their views: one close per frame, the next waits.
void close_requested_tab(AppCore& app) {
    for (auto& [document, view] : app.tab_views) {
        if (!view || !std::exchange(view->tab.close_requested, false)) continue;
        if (const std::optional<std::size_t> tab = closing_tab(app, document)) {
            commands::close_tab_with_prompt(app.whole(), *tab);
        }
        return;
    }
}

}  // namespace

void carry_out_requests(AppCore& app) {
    close_requested_tab(app);
    FileState& state = app.file_state;
    if (auto document = std::exchange(state.keep_changes_request, std::nullopt)) {
        mark_changed_on_disk(app, *document, false);
    }
    if (std::exchange(state.permissions_request, false)) ask_permissions_password(app, std::nullopt);
    if (auto before = std::exchange(state.insert_pages_request, std::nullopt)) {
        pick_pages_to_insert(app, *before);
    }
    // Taken out of the views first: what they ask for may open or close documents.
    std::vector<canvas::LinkedPdfRequest> linked;
    for (auto& [document, view] : app.tab_views) {
        if (!view) continue;
        if (auto link = std::exchange(view->tab.linked_pdf, std::nullopt)) linked.push_back(*link);
    }
    // Resolving, asking first when the file lies outside the linking document's folder, and
    // opening on the open worker at the link's destination.
    for (const canvas::LinkedPdfRequest& link : linked) {
        follow_file_link(app, link.document, link.file_spec,
                         remote_destination({"", link.page, link.named_destination, link.view}));
    }
    if (!commands::run_pending_tab_action(app)) app.drop_queued_commands();
}

void attach_point_request(AppCore& app, DocumentTab& tab) {
    if (auto attach = std::exchange(tab.tools.comments.attach, std::nullopt))
        pick_file_to_attach(app, attach->page, attach->at.x, attach->at.y);
}

}  // namespace folionix::ui::files

#include <algorithm>

#include "i18n/lookup.hpp"
#include "settings/recovery_session.hpp"
#include "jobs/whole_file.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/script_effects.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::files {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::optional<std::size_t> tab_showing(const AppCore& app, std::uint64_t document) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        if (app.tabs[i].document_id == document) return i;
    }
    return std::nullopt;
}

void carry_out_reload_request(AppCore& app) {
    const std::optional<std::uint64_t> document =
        std::exchange(app.file_state.reload_request, std::nullopt);
    if (!document) return;
    const std::optional<std::size_t> tab = tab_showing(app, *document);
    const engine::OpenDocument* doc = app.engine.find(*document);
    if (!tab || doc == nullptr || !doc->path) return;
    const std::filesystem::path path = *doc->path;
    const std::optional<FileStamp> stamp = FileStamp::of_path(path);
    auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
    if (!bytes) {
        app.set_status_with("Couldn't read {name}: {e}", Pairs{{"name", doc->name}, {"e", bytes.error().to_string()}});
        return;
    }
    app.file_state.record(*document, stamp);
    reload_document(app, *tab, cos::make_buffer(std::move(*bytes)));
}

// A document that arrived since the last frame takes the stamp of its file as it was when the
// open was asked for (or as it is now, for opens that did not go through the file actions).
void stamp_new_documents(AppCore& app) {
    FileState& state = app.file_state;
    for (const settings::DocumentTab& tab : app.tabs) {
        if (state.stamps.contains(tab.document_id)) continue;
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        if (doc == nullptr || !doc->path) continue;
        const auto requested = state.requested.find(*doc->path);
        if (requested != state.requested.end()) {
            state.record(tab.document_id, requested->second);
            state.requested.erase(requested);
        } else {
            state.record(tab.document_id, FileStamp::of_path(*doc->path));
        }
    }
    // Stamps of opens that ended without a document (refused, failed, still asking for a
    // password) are not kept once nothing waits for them.
    std::erase_if(state.requested, [&](const auto& entry) {
        const bool waiting = std::any_of(
            app.opening.pending_opens.begin(), app.opening.pending_opens.end(),
            [&](const PendingOpen& open) { return open.path && *open.path == entry.first; });
        const bool asking = app.prompts.open_password_prompt &&
                            app.prompts.open_password_prompt->path &&
                            *app.prompts.open_password_prompt->path == entry.first;
        return !waiting && !asking;
    });
}

file_watch::WatchSet watch_set(const AppCore& app) {
    file_watch::WatchSet set;
    if (!app.settings.reload_changed_files) return set;
    for (const settings::DocumentTab& tab : app.tabs) {
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        if (doc == nullptr || !doc->path) continue;
        std::optional<FileStamp> stamp;
        if (auto it = app.file_state.stamps.find(tab.document_id); it != app.file_state.stamps.end())
            stamp = it->second;
        std::optional<std::uint64_t> generation;
        if (auto it = app.file_state.generations.find(tab.document_id);
            it != app.file_state.generations.end())
            generation = it->second;
        if (auto entry = file_watch::watch_entry_for(tab.document_id,
                                                     std::filesystem::path(*doc->path), stamp,
                                                     generation))
            set.push_back(std::move(*entry));
    }
    return set;
}

void forget_closed_documents(AppCore& app) {
    FileState& state = app.file_state;
    auto shown = [&](std::uint64_t id) { return tab_showing(app, id).has_value(); };
    std::erase_if(state.stamps, [&](const auto& entry) { return !shown(entry.first); });
    std::erase_if(state.generations, [&](const auto& entry) { return !shown(entry.first); });
    std::erase_if(state.changed_on_disk, [&](std::uint64_t id) { return !shown(id); });
}

void deliver_watch_set(AppCore& app, const file_watch::WatchSet& set) {
    FileState& state = app.file_state;
    if (!state.watcher) {
        // No thread for nothing to watch, nor before the window can be woken to take a report.
        jobs::RepaintHandle repaint = window_repaint(app);
        if (set.empty() || !repaint) return;
        state.watcher = std::make_unique<file_watch::Watcher>(state.changes, std::move(repaint));
    }
    // A thread that could not start is tried again on a later frame.
    if (!state.watcher->sync(set)) state.watcher.reset();
}

void apply_change(AppCore& app, const file_watch::FileChange& change) {
    FileState& state = app.file_state;
    const std::optional<std::size_t> tab = tab_showing(app, change.document);
    const engine::OpenDocument* doc = app.engine.find(change.document);
    if (!tab || doc == nullptr || !doc->path || *doc->path != change.path.native()) return;
    // A report taken before the last save or reload of the document is about an older state.
    std::optional<std::uint64_t> generation;
    if (auto it = state.generations.find(change.document); it != state.generations.end())
        generation = it->second;
    if (generation != change.generation) return;
    std::optional<FileStamp>& accepted = state.stamps[change.document];
    if (accepted && *accepted == change.record) return;
    accepted = change.record;
    if (!app.tab_has_unsaved_changes(*tab)) {
        reload_document(app, *tab, change.contents);
    } else {
        // Reloading now would drop what the user typed: the tab offers it instead.
        mark_changed_on_disk(app, change.document, true);
    }
}

}  // namespace

void sync_file_watch(AppCore& app) {
    carry_out_reload_request(app);
    stamp_new_documents(app);
    const file_watch::WatchSet set = watch_set(app);
    // Records of closed documents are dropped, and the list sent, only when the list changed.
    if (!app.file_state.watcher || !app.file_state.watcher->holds(set)) {
        forget_closed_documents(app);
        deliver_watch_set(app, set);
    }
    for (const file_watch::FileChange& change : app.file_state.changes->take()) apply_change(app, change);
}

bool reload_document(AppCore& app, std::size_t tab, cos::SharedBuffer bytes) {
    if (tab >= app.tabs.size()) return false;
    const std::uint64_t id = app.tabs[tab].document_id;
    auto reloaded = app.engine.reload(id, std::move(bytes));
    if (!reloaded) {
        const engine::OpenDocument* doc = app.engine.find(id);
        app.set_status_with("Couldn't reload {name}: {e}",
                            Pairs{{"name", doc ? doc->name : std::string()},
                                  {"e", reloaded.error().to_string()}});
        return false;
    }
    if (app.recovery) settings::recovery::discard_snapshot(*app.recovery, id);
    mark_changed_on_disk(app, id, false);
    sync_tab_pages(app, id);
    // The page view starts over on the new file where the user was reading it: page, zoom,
    // layout, history and search stay, and the old images show until the new ones come.
    const engine::OpenDocument* doc = app.engine.find(id);
    const auto view = app.tab_views.find(id);
    if (doc != nullptr && view != app.tab_views.end() && view->second)
        view->second->tab.rebuild_after_reload(doc->pages);
    // The new file's opening scripts ran as it was taken again; what they asked for is acted on now.
    js::apply_script_effects(app.whole(), id, app.engine.take_script_report(id));
    return true;
}

void mark_changed_on_disk(AppCore& app, std::uint64_t document, bool changed) {
    if (changed)
        app.file_state.changed_on_disk.insert(document);
    else
        app.file_state.changed_on_disk.erase(document);
    if (auto view = app.tab_views.find(document); view != app.tab_views.end() && view->second)
        view->second->tab.file_changed_on_disk = changed;
}

}  // namespace folionix::ui::files

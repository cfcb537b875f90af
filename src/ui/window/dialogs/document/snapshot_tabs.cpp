/*
 * Opens an earlier state of the current document in a tab of its own, or returns to the tab that
 * already shows it. Both entry points work out how many leading bytes of the file the state covers
 * and ask show_existing first. When no tab matches, the engine opens the state as a separate
 * document and mark_snapshot records where it came from; that marker is what a later search goes
 * by.
 */
#include "ui/window/dialogs/document/snapshot_tabs.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "cos/bulk_reading.hpp"
#include "engine/session/open_options.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/prefs/pref_choices.hpp"
#include "ui/sign_ui/snapshot_tabs.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::sign_ui {

namespace {

// Shows the tab that already holds the first `length` bytes of the source's file as a snapshot
// of this kind; false when there is none.
bool show_existing(AppCore& app, const engine::OpenDocument& source, std::size_t length,
                   bool revision) {
    const cos::ByteView file = source.file_bytes->bytes();
    std::vector<SnapshotCandidate> candidates;
    // One candidate goes in for each tab, an empty one where the tab is no snapshot, so that the
    // index found below is also the index into app.tabs.
    for (const settings::DocumentTab& tab : app.tabs) {
        SnapshotCandidate candidate;
        const canvas::TabView* view = canvas::find_tab_view(app, tab.document_id);
        const engine::OpenDocument* shown = app.engine.find(tab.document_id);
        if (view != nullptr && view->tab.snapshot && shown != nullptr) {
            candidate.marker = &*view->tab.snapshot;
            candidate.bytes = shown->file_bytes->bytes();
        }
        candidates.push_back(candidate);
    }
    const auto found =
        reusable_snapshot_tab(candidates, file.first(length), source.name, revision);
    if (found)
        app.active_tab = *found;
    return found.has_value();
}

// The newly opened document's tab, current and marked; its reading colours follow the setting.
void mark_snapshot(AppCore& app, std::uint64_t id, ui::SnapshotSource marker) {
    app.engine.set_reading_colors(id, prefs::render_colors(app.settings.reading_colors));
    if (!app.active_tab)
        return;
    // The marker goes to the active tab, not to a tab looked up by `id`, so the new tab has to be
    // current before this call.
    canvas::tab_view_for(app, *app.active_tab).tab.snapshot = std::move(marker);
}

}  // namespace

void open_revision(AppCore& app, std::uint64_t n) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return;
    const std::vector<std::uint64_t> ends =
        doc->document ? cos::revision_ends(*doc->document) : std::vector<std::uint64_t>{};
    // Revisions count from 1. With ends of 1000 and 2500 and a file of 2400 bytes, n = 2 gives
    // min(2400, 2500) = 2400, which keeps first(length) inside the file. A number outside the list
    // skips the search and is left to the engine.
    if (n >= 1 && n <= ends.size()) {
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>(doc->file_bytes->bytes().size(), ends[n - 1]));
        if (show_existing(app, *doc, length, true))
            return;
    }
    const std::string from = doc->name;
    auto opened = app.engine.open_revision(doc->id, n);
    if (!opened) {
        app.set_status_with("Couldn't open revision {n}: {e}",
                            {{"n", fmt::format("{}", n)}, {"e", opened.error().to_string()}});
        return;
    }
    const engine::OpenDocument* snapshot = app.engine.find(*opened);
    if (snapshot == nullptr)
        return;
    folionix::settings::OpenDocument mirror;
    mirror.id = *opened;
    mirror.path = snapshot->path;
    mirror.display_name = snapshot->name;
    mirror.password_protected = snapshot->password.has_value();
    app.documents.push_back(std::move(mirror));
    folionix::settings::DocumentTab tab;
    tab.document_id = *opened;
    // A document that reports no pages still gets a tab with one.
    tab.page_count = std::max<std::uint64_t>(snapshot->page_count(), 1);
    app.tabs.push_back(std::move(tab));
    app.active_tab = app.tabs.size() - 1;
    mark_snapshot(app, *opened, ui::SnapshotSource{from, n, true});
}

void open_signed_version(AppCore& app, std::uint64_t signed_length, std::uint64_t revision) {
    const engine::OpenDocument* source = app.current_document();
    if (source == nullptr)
        return;
    const cos::ByteView file = source->file_bytes->bytes();
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(signed_length, file.size()));
    if (show_existing(app, *source, length, false))
        return;
    const std::string from = source->name;
    // The prefix is copied into a buffer of its own, and the source's password goes along because
    // an encrypted file's prefix is encrypted too.
    cos::SharedBuffer prefix = cos::make_buffer(cos::Bytes(file.begin(), file.begin() + length));
    auto opened =
        engine::Engine::open(app.engine.open_options(), signed_version_name(from),
                             std::nullopt, std::move(prefix), engine::view_of(source->password));
    if (!opened) {
        app.set_status_with("Couldn't open the signed version: {e}",
                            {{"e", opened.error().to_string()}});
        return;
    }
    const std::uint64_t id = app.install_document(std::move(*opened));
    // The kind is the one show_existing searched for above, so that a later request can match this
    // tab.
    mark_snapshot(app, id, ui::SnapshotSource{from, revision, false});
}

}  // namespace folionix::ui::sign_ui

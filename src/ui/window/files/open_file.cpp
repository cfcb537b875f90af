/*
 * Brings documents into tabs and manages the tab order. Plain opens and session reopens meet in
 * one submit step, which shows a tab that already has the file, leaves a pending request alone, or
 * starts a new open. A started open leaves the file's stamp in the file state under its path text,
 * where the arrival step collects it. Reopening a closed tab goes through the same route, so its
 * tab may appear only after the call has returned.
 */
#include <algorithm>
#include <deque>
#include <iterator>

#include "i18n/lookup.hpp"
#include "ui/files/same_path.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/open_submit.hpp"

namespace folionix::ui::files {

namespace {

std::string display_name_of(const std::filesystem::path& path) {
    // A path ending in a separator has an empty filename, so "/docs/" is shown whole.
    const std::filesystem::path name = path.filename();
    // Only the shown name is made text; the path keeps its bytes for opening.
    return name.empty() ? path.string() : name.string();
}

void submit_file(AppCore& app, const std::filesystem::path& path,
                 std::optional<std::string> then_command,
                 std::optional<SessionPlace> session_place) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        const engine::OpenDocument* doc = app.engine.find(app.tabs[i].document_id);
        if (doc == nullptr || !doc->path || !same_path(*doc->path, path)) continue;
        app.active_tab = i;
        // The tab is made active first, so the command finds this document in front.
        if (then_command && app.run_command) app.run_command(app.whole(), *then_command);
        return;
    }
    // The earlier request stands; opening it twice would only give a second tab.
    for (const PendingOpen& pending : app.opening.pending_opens) {
        if (pending.path && same_path(*pending.path, path)) return;
    }

    app.opening.open_started = true;
    const std::optional<FileStamp> stamp = FileStamp::of_path(path);
    OpenRequest request;
    request.submission.name = display_name_of(path);
    request.submission.path_text = path.string();
    request.submission.source = jobs::open_worker::FromFile{path};
    if (stamp) {
        request.file_record.size = stamp->size;
        request.file_record.modified = stamp->modified_ns;
    }
    request.then_command = std::move(then_command);
    request.show_panel = true;
    request.session_place = session_place;
    // Copied because the request is moved away below, while the failure messages still need the
    // name.
    const std::string name = request.submission.name;
    if (!window_repaint(app)) {
        // Before the first frame nothing could wake the window for a worker's reply: the file
        // is read and opened here, so the first frame already shows it.
        auto pending = open_at_once(app, std::move(request));
        if (!pending) {
            app.set_status_with("Couldn't open {name}: {e}",
                                {{"name", name}, {"e", pending.error()}});
            return;
        }
        // Must be stored before the reply is applied: the arrival step looks the stamp up by this
        // path and removes it. Stored afterwards, the entry would stay behind and the document
        // would get a stamp taken after the read.
        app.file_state.requested[path.string()] = stamp;
        if (auto reply = pending->reply.try_recv()) apply_open_reply(app, *pending, *reply);
        return;
    }
    if (auto queued = submit_open(app, std::move(request)); !queued) {
        app.set_status_with("Couldn't open {name}: {e}", {{"name", name}, {"e", queued.error()}});
        return;
    }
    // Reached only when the request was queued, so a refused one leaves no stamp waiting.
    app.file_state.requested[path.string()] = stamp;
}

}  // namespace

void open_file(AppCore& app, const std::filesystem::path& path,
               std::optional<std::string> then_command) {
    submit_file(app, path, std::move(then_command), std::nullopt);
}

void reopen_session_file(AppCore& app, const std::filesystem::path& path, SessionPlace place) {
    submit_file(app, path, std::nullopt, place);
}

void reopen_last_session(AppCore& app, std::span<const std::string> launch_files) {
    // Taken out of the settings before the preference is checked, so the stored session is emptied
    // even when reopening is turned off, and a second call finds nothing to reopen.
    const settings::Workspace session = std::exchange(app.settings.last_session, {});
    if (!app.settings.reopen_last_session) return;
    std::vector<std::string> skipped;
    // Launch arguments may be relative, so they are made absolute before going to the plan; one
    // that can't be resolved is left out.
    for (const std::string& file : launch_files)
        if (auto absolute = absolute_path_text(file)) skipped.push_back(std::move(*absolute));
    if (app.recovery) {
        // Files with a snapshot on offer join the launch files in the skip list; a snapshot
        // without a path adds nothing.
        for (const settings::recovery::RecoveryMeta& snapshot : app.recovery->offered)
            if (snapshot.path)
                if (auto absolute = absolute_path_text(*snapshot.path))
                    skipped.push_back(std::move(*absolute));
    }
    std::vector<std::string> shown;
    for (const settings::DocumentTab& tab : app.tabs) {
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        if (doc != nullptr && doc->path)
            if (auto absolute = absolute_path_text(*doc->path)) shown.push_back(std::move(*absolute));
    }
    for (const SessionReopen& entry : session_reopen_plan(session, skipped, shown))
        reopen_session_file(app, entry.path, entry.place);
}

void pick_and_open(AppCore& app) { pick_files_to_open(app); }

void reopen_closed_tab(AppCore& app) {
    std::deque<std::string>& closed = app.file_state.closed_tabs;
    if (closed.empty()) return;
    // A copy, since taking the entry off the list would destroy the string a reference points to.
    const std::string path = closed.back();
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        const engine::OpenDocument* doc = app.engine.find(app.tabs[i].document_id);
        if (doc != nullptr && doc->path == path) {
            app.active_tab = i;
            closed.pop_back();
            return;
        }
    }
    // A file that could not be opened, or is still being read by the open worker, stays in the
    // list: once its tab exists the next reopen finds it there and takes it off.
    const std::size_t before = app.tabs.size();
    open_file(app, path);
    // An open handed to the worker has added no tab at this point, so the entry is kept.
    if (app.tabs.size() <= before) return;
    const auto entry = std::find(closed.rbegin(), closed.rend(), path);
    // A reverse iterator's base() is one element past it, hence the step first: with [a, b, a] and
    // path a, the match is index 2, and next(entry).base() points at index 2 where entry.base()
    // would be the end.
    if (entry != closed.rend()) closed.erase(std::next(entry).base());
}

void move_tab(AppCore& app, std::size_t from, std::size_t to) {
    if (from >= app.tabs.size() || to >= app.tabs.size() || from == to) return;
    // The shown document is remembered by id because the move shifts indexes: with B active in [A,
    // B, C, D], moving A from 0 to 2 gives [B, C, A, D], and B goes from index 1 to 0.
    const std::optional<std::uint64_t> shown =
        app.active_tab && *app.active_tab < app.tabs.size()
            ? std::optional(app.tabs[*app.active_tab].document_id)
            : std::nullopt;
    settings::DocumentTab moved = std::move(app.tabs[from]);
    app.tabs.erase(app.tabs.begin() + static_cast<std::ptrdiff_t>(from));
    // The target counts positions after the removal, so the tab ends exactly at that index; the
    // largest one allowed equals the shortened list's size and appends.
    app.tabs.insert(app.tabs.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    if (!shown) return;
    const auto it = std::find_if(app.tabs.begin(), app.tabs.end(), [&](const auto& tab) {
        return tab.document_id == *shown;
    });
    if (it != app.tabs.end()) app.active_tab = static_cast<std::size_t>(it - app.tabs.begin());
}

}  // namespace folionix::ui::files

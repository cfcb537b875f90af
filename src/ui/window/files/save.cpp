#include <algorithm>
#include <chrono>

#include "annot/edit/comment_style.hpp"
#include "engine/commands/certified_changes.hpp"
#include "engine/session/detached_save.hpp"
#include "jobs/worker.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "platform/atomic_writer.hpp"
#include "settings/recovery_session.hpp"
#include "ui/files/file_names.hpp"
#include "ui/files/mail_attachment.hpp"
#include "ui/files/same_path.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/certified_edit.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/commands/save_wait.hpp"
#include "ui/window/files/close_prompt.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_job.hpp"
#include "ui/window/files/save_support.hpp"

namespace folionix::ui::files {

std::string suggested_pdf_name(std::string_view name) {
    if (name.size() >= 4) {
        std::string tail(name.substr(name.size() - 4));
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".pdf") return std::string(name);
    }
    return std::string(name) + ".pdf";
}

bool changed_on_disk(const App& app, std::uint64_t document, const std::filesystem::path& path) {
    const auto recorded = app.file_state.stamps.find(document);
    // Without a stamp of our own there is nothing to compare with.
    if (recorded == app.file_state.stamps.end() || !recorded->second) return false;
    const std::optional<FileStamp> now = FileStamp::of_path(path);
    return now && *now != *recorded->second;
}

namespace {

// The other open documents whose file is `target`.
std::vector<std::uint64_t> open_elsewhere(const App& app, std::uint64_t document,
                                          const std::filesystem::path& target) {
    std::vector<std::uint64_t> found;
    for (const auto& tab : app.tabs) {
        if (tab.document_id == document || std::ranges::find(found, tab.document_id) != found.end()) continue;
        const engine::OpenDocument* other = app.engine.find(tab.document_id);
        if (other != nullptr && other->path && same_path(*other->path, target))
            found.push_back(tab.document_id);
    }
    return found;
}

}  // namespace

bool pick_save_path(App& app, std::uint64_t document, bool rewrite_allowed, AfterSave then) {
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) return false;
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.filters = {{"PDF", {"pdf"}}};
    request.file_name = suggested_pdf_name(doc->name);
    // The answer is not bound to the document's revision: saving what is there by then is what
    // the user asked for; a closed document is reported by the save itself.
    return start_picker(app, std::move(request), jobs::DocumentKey{},
                        [document, rewrite_allowed, then = std::move(then)](
                            AppCore& target, jobs::PickedPaths paths) {
                            if (const std::filesystem::path* path = jobs::first_path(paths))
                                save_to_path(target.whole(), document, *path, rewrite_allowed, then);
                        });
}

bool save_tab(App& app, std::size_t tab, bool save_as) {
    if (tab >= app.tabs.size()) return false;
    const std::uint64_t id = app.tabs[tab].document_id;
    const engine::OpenDocument* doc = app.engine.find(id);
    if (doc == nullptr) return false;
    // One save at a time: a second is refused before it asks for a place.
    if (const std::optional<std::string> refused = save_refusal(app)) {
        app.set_status(*refused);
        return false;
    }
    // A file in a mail program's folder may vanish with the mail: Save asks for a place.
    if (!save_as && doc->path && !mail_attachment_folder(*doc->path))
        return save_to_path(app, id, *doc->path, false);
    pick_save_path(app, id, save_as);
    return false;
}

bool save_to_path(App& app, std::uint64_t document, const std::filesystem::path& target,
                  bool rewrite_allowed, AfterSave then) {
    const engine::OpenDocument* doc = app.engine.find(document);
    // Another path, even one another tab shows, was chosen in the picker, which asked about
    // replacing it; the other tabs learn of the new file when it is written.
    if (doc != nullptr && doc->path && same_path(*doc->path, target) &&
        changed_on_disk(app, document, target)) {
        app.file_state.pending_overwrite =
            PendingOverwrite{document, target, rewrite_allowed, std::move(then)};
        app.dialog.open(Dialog::OverwriteChanged);
        return false;
    }
    return save_document(app, document, target, rewrite_allowed, std::move(then));
}

namespace {

// Flattening Fill & Sign items on saving changes page content, which a certification forbids at
// every level: a certified document keeps them as comments unless its user already chose to
// break the certification.
bool certification_kept_from_flattening(const App& app, std::uint64_t document) {
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr || !doc->document ||
        editing::certification_given_up(app, document))
        return false;
    return engine::certification_broken_by(
               *doc->document, engine::EditOp{engine::EditOp::FlattenFillAndSign{}})
        .has_value();
}

// A document without a visible Fill & Sign item has nothing to flatten, and its save should not
// leave an empty "Flatten Fill & Sign" step in the history. A closed document still goes through
// the flattening, which reports it gone.
bool flattens_fill_sign_on_save(const App& app, std::uint64_t document) {
    if (!app.settings.flatten_fill_sign || certification_kept_from_flattening(app, document))
        return false;
    const engine::OpenDocument* doc = app.engine.find(document);
    return doc == nullptr || !doc->document || annot::has_fill_sign_items(*doc->document);
}

}  // namespace

namespace {

// On the worker (or the calling thread without a window): makes the copy's bytes, reads them
// back and replaces `target` with them. A cancel is heeded until the file is about to be
// replaced, so a cancelled save leaves the old file as it was.
// The card's share of the save done once each stage ended: writing the bytes is the longest
// stage, and the card moves through its share object by object.
constexpr float kWrittenShare = 0.5f;
constexpr float kCheckedShare = 0.8f;
constexpr float kStoredShare = 0.9f;

StoredFile store_bytes(engine::DetachedSave& copy, const std::filesystem::path& target,
                       bool rewrite, WaitProgress& progress) {
    copy.session.write_progress = [&progress](std::uint64_t written, std::uint64_t bound) {
        const double share =
            static_cast<double>(written) / static_cast<double>(std::max<std::uint64_t>(bound, 1));
        progress.fraction = kWrittenShare * static_cast<float>(std::min(share, 1.0));
    };
    auto bytes = copy.make_bytes(rewrite);
    copy.session.write_progress = nullptr;
    progress.fraction = kWrittenShare;
    if (bytes && !progress.stop) {
        if (auto checked = copy.check_bytes(*bytes); !checked)
            bytes = std::unexpected(checked.error());
    }
    if (!bytes) return {StoredFile::End::NotMade, bytes.error().to_string(), nullptr};
    progress.fraction = kCheckedShare;
    if (progress.stop) return {StoredFile::End::Cancelled, {}, nullptr};
    if (auto written = platform::write_file_atomic(target, (*bytes)->bytes()); !written)
        return {StoredFile::End::NotWritten, written.error().to_string(), nullptr};
    progress.fraction = kStoredShare;
    return {StoredFile::End::Written, {}, std::move(*bytes)};
}

// On the window thread once the bytes were stored or not: the stored bytes become the
// document's state, the status line says how it went, and `then` runs after a success.
bool finish_save(App& app, RunningSave job, StoredFile stored) {
    const std::uint64_t document = job.document;
    const std::filesystem::path& target = job.target;
    const bool written = stored.end == StoredFile::End::Written;
    auto adopted = engine::end_save(app.engine, *job.copy,
                                    written ? std::optional(std::move(stored.bytes)) : std::nullopt,
                                    target.string());
    switch (stored.end) {
        case StoredFile::End::Cancelled:
            app.set_status_tr("Saving was cancelled; nothing was written.");
            return false;
        case StoredFile::End::NotMade:
            app.set_status_with("Couldn't save {name}: {e}", {{"name", job.name}, {"e", stored.error}});
            return false;
        case StoredFile::End::NotWritten:
            app.set_status_with("Couldn't save {name}: {e}",
                                {{"name", target.string()}, {"e", stored.error}});
            return false;
        case StoredFile::End::Written:
            break;
    }
    app.file_state.record(document, FileStamp::of_path(target));
    if (!adopted) {
        app.set_status_with("Saved, but reopening failed: {e}", {{"e", adopted.error().to_string()}});
        return false;
    }
    if (app.recovery) settings::recovery::discard_snapshot(*app.recovery, document);
    mark_changed_on_disk(app, document, false);
    // The other tabs on this file learn at once that it changed, as from another program.
    for (const std::uint64_t other : open_elsewhere(app, document, target))
        mark_changed_on_disk(app, other, true);
    if (settings::OpenDocument* mirror = app.find_document(document)) {
        mirror->path = target.string();
        if (const engine::OpenDocument* saved = app.engine.find(document))
            mirror->display_name = saved->name;
    }
    sync_tab_pages(app, document);
    const std::string shown = target.filename().empty() ? target.string() : target.filename().string();
    app.set_status_with("Saved {name}", {{"name", shown}});
    if (job.then) job.then(app);
    return true;
}

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void poll_save(App& app) {
    std::shared_ptr<RunningSave>& running = app.file_state.running_save;
    if (!running) return;
    auto received = running->result->try_recv();
    if (!received && received.error() == jobs::RecvError::Empty) return;
    RunningSave job = std::move(*std::exchange(running, nullptr));
    StoredFile stored = received ? std::move(*received)
                                 : StoredFile{StoredFile::End::NotMade,
                                              "the save stopped unexpectedly", nullptr};
    const bool quit = job.quit_after;
    finish_save(app, std::move(job), std::move(stored));
    // Work that waited for the save to end (recognised words, say) is taken up by the next frame,
    // which nothing else may ask for.
    if (app.wake) app.wake();
    // A document left unsaved by a failed or cancelled save is asked about as at any quit.
    if (quit && !app.close_allowed) commands::request_quit(app);
}

// Starts the save on a worker, the window polling for its end; without a window (tests,
// batch runs) it runs to its end on the calling thread. True when it started or succeeded.
bool start_save(App& app, RunningSave job, bool rewrite) {
    auto copy = engine::begin_save(app.engine, job.document);
    if (!copy) {
        app.set_status_with("Couldn't save {name}: {e}",
                            {{"name", job.name}, {"e", copy.error().to_string()}});
        return false;
    }
    job.copy = std::make_shared<engine::DetachedSave>(std::move(*copy));
    if (!app.run_waiting) {
        StoredFile stored = store_bytes(*job.copy, job.target, rewrite, *job.progress);
        return finish_save(app, std::move(job), std::move(stored));
    }
    if (!app.file_state.save_poll_installed) {
        app.file_state.save_poll_installed = true;
        app.job_polls.push_back([](AppCore& target) { poll_save(target.whole()); });
    }
    auto [sender, receiver] = jobs::make_channel<StoredFile>();
    job.result = std::make_shared<jobs::Receiver<StoredFile>>(std::move(receiver));
    job.started = steady_seconds();
    auto started = jobs::start_worker(
        "folionix-save", [copy = job.copy, target = job.target, progress = job.progress, rewrite,
                          sender = std::move(sender), wake = app.wake]() mutable {
            sender.send(store_bytes(*copy, target, rewrite, *progress));
            if (wake) wake();
        });
    if (!started) {
        (void)engine::end_save(app.engine, *job.copy, std::nullopt, std::nullopt);
        app.set_status_with("Couldn't save {name}: {e}",
                            {{"name", job.name}, {"e", started.error().to_string()}});
        return false;
    }
    app.file_state.running_save = std::make_shared<RunningSave>(std::move(job));
    return true;
}

}  // namespace

bool save_running(const AppCore& app) { return app.file_state.running_save != nullptr; }

bool save_running_of(const AppCore& app, std::uint64_t document) {
    return app.file_state.running_save && app.file_state.running_save->document == document;
}

std::optional<std::string> save_refusal(const AppCore& app) {
    if (!save_running(app)) return std::nullopt;
    return commands::save_wait_text(app.file_state.running_save->name);
}

std::optional<ShownSave> shown_save(const AppCore& app) {
    const std::shared_ptr<RunningSave>& running = app.file_state.running_save;
    if (!running) return std::nullopt;
    const WaitCard card = saving_card(running->target.filename().string());
    const bool stopping = running->progress->stop;
    return ShownSave{stopping ? card.stopping_label : card.title, running->progress->fraction.load(),
                     stopping, steady_seconds() - running->started};
}

bool cancel_save(AppCore& app) {
    if (!app.file_state.running_save) return false;
    app.file_state.running_save->progress->stop = true;
    return true;
}

bool save_document(App& app, std::uint64_t document, const std::filesystem::path& target,
                   bool rewrite_allowed, AfterSave then) {
    if (const std::optional<std::string> refused = save_refusal(app)) {
        app.set_status(*refused);
        return false;
    }
    // The save dialog leaves the window live: what was typed or queued while it was open goes
    // in now, so the file holds what the user sees.
    for (std::size_t tab = 0; tab < app.tabs.size(); ++tab) {
        if (app.tabs[tab].document_id != document) continue;
        if (!commands::commit_edits_before_save(app, tab)) return false;
        break;
    }
    if (flattens_fill_sign_on_save(app, document)) {
        const engine::OpenDocument* before = app.engine.find(document);
        const std::uint64_t counter = before ? before->change_counter : 0;
        auto flattened =
            app.engine.apply_change(document, engine::EditOp{engine::EditOp::FlattenFillAndSign{}});
        if (!flattened) {
            app.set_status_error(flattened.error());
            return false;
        }
        const engine::OpenDocument* after = app.engine.find(document);
        if (after && after->change_counter != counter) sync_tab_pages(app, document);
    }
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) {
        app.set_status_tr("The document was closed before it could be saved.");
        return false;
    }
    // A new complete file only for a copy elsewhere: the document's own file keeps its update
    // history, and signed or unparsed documents are never rewritten.
    const bool rewrite = rewrite_allowed && (!doc->path || !same_path(*doc->path, target)) &&
                         doc->loaded() && !doc->has_signed_signatures();
    RunningSave job;
    job.document = document;
    job.target = target;
    job.name = doc->name;
    job.then = std::move(then);
    return start_save(app, std::move(job), rewrite);
}

void answer_overwrite(App& app, OverwriteAnswer answer) {
    std::optional<PendingOverwrite> held = std::exchange(app.file_state.pending_overwrite, {});
    if (!held) return;
    switch (answer) {
        case OverwriteAnswer::SaveAnyway:
            save_document(app, held->document, held->target, held->rewrite_allowed,
                          std::move(held->then));
            return;
        case OverwriteAnswer::SaveAs: {
            // Unfinished edits are settled before a place is asked for: a refusal shows why at
            // once, not after the user has picked a file. A document no tab shows is not saved.
            const auto tab = std::ranges::find(app.tabs, held->document,
                                               &settings::DocumentTab::document_id);
            if (tab == app.tabs.end()) return;
            const auto index = static_cast<std::size_t>(tab - app.tabs.begin());
            if (!commands::commit_edits_before_save(app, index)) return;
            // The save that was interrupted goes on elsewhere as the same kind of save: a Save
            // keeps the file's update history in the copy, a Save As writes it anew.
            pick_save_path(app, held->document, held->rewrite_allowed, std::move(held->then));
            return;
        }
        case OverwriteAnswer::Cancel:
            return;
    }
}

void sync_tab_pages(AppCore& app, std::uint64_t document) {
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) return;
    for (settings::DocumentTab& tab : app.tabs) {
        if (tab.document_id != document) continue;
        tab.page_count = std::max<std::uint64_t>(doc->page_count(), 1);
        if (tab.current_page >= tab.page_count) tab.current_page = tab.page_count - 1;
        std::erase_if(tab.selection, [&](std::uint64_t p) { return p >= tab.page_count; });
        tab.invalidate_renders();
    }
}

}  // namespace folionix::ui::files

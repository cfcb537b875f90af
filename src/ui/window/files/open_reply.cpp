#include "settings/matching_rules.hpp"
#include "settings/recovery_session.hpp"
#include "ui/files/same_path.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/open/open_submit.hpp"

// What happens once a document's bytes were parsed: by the open worker, or again with the
// password the user typed into the prompt.
namespace folionix::ui::files {

namespace {

using ReplyPairs = std::vector<std::pair<std::string, std::string>>;

struct ArrivalExtras {
    FileRecord file_record;
    std::optional<LinkDestination> destination;
    std::optional<settings::recovery::RecoveryMeta> recovery;
    std::optional<std::string> then_command;
    std::optional<SessionPlace> session_place;
};

// A reopened file of the last session goes back to the page it showed.
void go_to_session_page(AppCore& app, std::uint64_t id, const SessionPlace& place) {
    for (settings::DocumentTab& tab : app.tabs) {
        if (tab.document_id != id) continue;
        tab.go_to_page(place.page);
        return;
    }
}

// The steps after a document joined the session, in the order the user sees them: the file's
// stamp (so a change made while it opened is noticed), the link's destination, the recovery
// entry and the command that waited for the document.
void after_arrival(AppCore& app, std::uint64_t id, const std::optional<std::string>& path,
                   ArrivalExtras extras) {
    if (path) {
        const auto requested = app.file_state.requested.find(*path);
        if (requested != app.file_state.requested.end()) {
            app.file_state.record(id, requested->second);
            app.file_state.requested.erase(requested);
        } else {
            app.file_state.record(id, FileStamp::of_path(*path));
        }
    }
    if (extras.session_place) go_to_session_page(app, id, *extras.session_place);
    if (extras.destination) apply_linked_destination(app, *extras.destination);
    if (extras.recovery && app.recovery)
        settings::recovery::register_document(*app.recovery, app.engine, id, *extras.recovery);
    if (extras.then_command && app.run_command) app.run_command(app.whole(), *extras.then_command);
}

// Leaves the parse begun beside the open with the document's view, for its first renderer.
void hand_early_parse(AppCore& app, std::uint64_t id, std::shared_ptr<render::EarlyParse> early) {
    if (!early) return;
    for (std::size_t index = 0; index < app.tabs.size(); ++index) {
        if (app.tabs[index].document_id != id) continue;
        canvas::tab_view_for(app, index).early_parse = std::move(early);
        return;
    }
}

bool activates(const std::optional<SessionPlace>& place) { return !place || place->activate; }

// Two opens of one file asked for before either finished: the second finds the first's tab,
// which comes to the front instead of a second tab. Paths are compared in their normal spelling.
// A recovered snapshot carries edits the open tab lacks, so it always gets its own tab.
bool shown_already(AppCore& app, const std::optional<std::string>& path,
                   const ArrivalExtras& extras) {
    if (!path || extras.recovery) return false;
    std::vector<settings::TabRef> tabs;
    std::vector<settings::DocumentRef> documents;
    for (const settings::DocumentTab& tab : app.tabs) {
        tabs.push_back({tab.document_id});
        const engine::OpenDocument* doc = app.engine.find(tab.document_id);
        if (doc == nullptr) continue;
        documents.push_back({doc->id, doc->path ? std::optional(normal_path(*doc->path)) : std::nullopt});
    }
    const std::optional<std::uint64_t> id = settings::last_tab_for_path(tabs, documents, normal_path(*path));
    if (!id) return false;
    app.file_state.requested.erase(*path);
    if (activates(extras.session_place)) {
        for (std::size_t i = 0; i < app.tabs.size(); ++i) {
            if (app.tabs[i].document_id == *id) app.active_tab = i;
        }
        if (extras.destination) apply_linked_destination(app, *extras.destination);
    }
    if (extras.then_command && app.run_command) app.run_command(app.whole(), *extras.then_command);
    return true;
}

bool password_problem(const engine::OpenError& error) {
    return error.kind() == engine::OpenError::Kind::PasswordRequired ||
           error.kind() == engine::OpenError::Kind::WrongPassword;
}

}  // namespace

void apply_open_reply(AppCore& app, PendingOpen& open, OpenReply& reply) {
    switch (reply.kind) {
    case OpenReplyKind::Convert:
        if (auto done = open_converted(app, open.name, reply.bytes); !done) {
            app.set_status_with("Couldn't open {name}: {e}",
                                ReplyPairs{{"name", open.name}, {"e", done.error()}});
        } else if (open.then_command && app.run_command) {
            // A command that asked for a document goes on with the PDF made from the picture.
            app.run_command(app.whole(), *open.then_command);
        }
        return;
    case OpenReplyKind::Opened: {
        if (!reply.opened) return;
        if (*reply.opened) {
            if (shown_already(app, open.path,
                              {open.file_record, open.destination, open.recovery,
                               open.then_command, open.session_place}))
                return;
            const std::uint64_t size = reply.bytes ? reply.bytes->size() : 0;
            const std::uint64_t id = add_opened_document(app, open.name, open.path, size,
                                                         std::move(**reply.opened),
                                                         activates(open.session_place));
            hand_early_parse(app, id, std::move(reply.early_parse));
            after_arrival(app, id, open.path,
                          {open.file_record, open.destination, open.recovery, open.then_command,
                           open.session_place});
            return;
        }
        const engine::OpenError& error = reply.opened->error();
        if (password_problem(error)) {
            // One prompt for the whole session: the later protected files stay closed.
            if (open.session_place && !open.password_answer) {
                if (app.opening.session_prompt_raised) return;
                app.opening.session_prompt_raised = true;
            }
            PasswordPrompt prompt;
            prompt.name = open.name;
            prompt.path = open.path;
            if (error.kind() == engine::OpenError::Kind::WrongPassword)
                prompt.message = wrong_password_message;
            prompt.recovery = open.recovery;
            prompt.file_record = open.file_record;
            prompt.destination = open.destination;
            prompt.source = reply.bytes;
            prompt.then_command = open.then_command;
            prompt.show_panel = open.show_panel;
            prompt.session_place = open.session_place;
            app.prompts.open_password_prompt = std::move(prompt);
            return;
        }
        app.set_status_with("Couldn't open {name}: {e}",
                            ReplyPairs{{"name", open.name}, {"e", error.to_string()}});
        return;
    }
    case OpenReplyKind::ReadFailed:
        app.set_status_with("Couldn't read {name}: {e}",
                            ReplyPairs{{"name", open.name}, {"e", reply.error}});
        return;
    case OpenReplyKind::LinkFailed:
        app.set_status_with("Couldn't follow linked PDF: {reason}", ReplyPairs{{"reason", reply.error}});
        return;
    case OpenReplyKind::RecoverFailed:
        app.set_status_with("Couldn't recover {name}: {e}",
                            ReplyPairs{{"name", open.name}, {"e", reply.error}});
        return;
    case OpenReplyKind::WorkerFailed:
        app.set_status_with("Couldn't open {name}: {reason}",
                            ReplyPairs{{"name", open.name}, {"reason", reply.error}});
        return;
    }
}

namespace {

void retry_in_background(AppCore& app, PasswordPrompt prompt, const std::string& password) {
    OpenRequest request;
    request.submission.name = prompt.name;
    request.submission.path_text = prompt.path;
    request.submission.password = engine::SecretText(password);
    request.submission.source = jobs::open_worker::FromBytes{prompt.source};
    request.recovery = prompt.recovery;
    request.file_record = prompt.file_record;
    request.destination = prompt.destination;
    request.then_command = prompt.then_command;
    request.show_panel = prompt.show_panel;
    request.session_place = prompt.session_place;
    request.password_answer = true;
    if (auto queued = submit_open(app, std::move(request)); !queued) {
        // Asked again, with why the answer could not be tried.
        prompt.password.clear();
        prompt.message = std::move(queued.error());
        app.prompts.open_password_prompt = std::move(prompt);
    }
}

}  // namespace

void answer_open_password(AppCore& app, std::optional<std::string> password) {
    if (!app.prompts.open_password_prompt)
        return;
    PasswordPrompt prompt = std::move(*app.prompts.open_password_prompt);
    app.prompts.open_password_prompt.reset();
    if (!password) {
        // A recovered snapshot left locked goes back on offer; nothing is shown. Its file stays
        // until it is recovered or discarded, so the next start offers it again.
        if (prompt.recovery && app.recovery)
            app.recovery->offered.push_back(*prompt.recovery);
        return;
    }
    // With a window the retry is parsed by the open worker, so a large file does not hold the
    // window; its answer comes back as any open's does.
    if (window_repaint(app)) return retry_in_background(app, std::move(prompt), *password);
    // The bytes were kept with the prompt: the retry does not read the file again.
    auto opened = engine::Engine::open(
        opening_options(app, prompt.destination, prompt.session_place), prompt.name, prompt.path,
        prompt.source, *password);
    if (!opened) {
        if (password_problem(opened.error())) {
            // Everything the prompt carried waits for the next attempt.
            prompt.password.clear();
            prompt.message = wrong_password_message;
            app.prompts.open_password_prompt = std::move(prompt);
            return;
        }
        app.set_status_with("Couldn't open {name}: {e}",
                            ReplyPairs{{"name", prompt.name}, {"e", opened.error().to_string()}});
        return;
    }
    ArrivalExtras extras{prompt.file_record, std::move(prompt.destination),
                         std::move(prompt.recovery), std::move(prompt.then_command),
                         prompt.session_place};
    if (shown_already(app, prompt.path, extras)) return;
    const std::uint64_t size = prompt.source ? prompt.source->size() : 0;
    const std::uint64_t id = add_opened_document(app, prompt.name, prompt.path, size,
                                                 std::move(*opened), activates(prompt.session_place));
    after_arrival(app, id, prompt.path, std::move(extras));
}

}  // namespace folionix::ui::files

/*
 * Hands documents to the open worker and pairs each reply receiver with what the frame needs when
 * the answer comes. The queued way appends that pair to pending_opens, while the immediate way
 * returns it to its caller. Both use the same open options and record the worker's request number
 * in the opening state.
 */
#include "ui/window/open/open_submit.hpp"

#include "render/mupdf/mupdf_engine.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui {

engine::OpenOptions opening_options(const AppCore& app,
                                    const std::optional<LinkDestination>& destination,
                                    const std::optional<files::SessionPlace>& place) {
    engine::OpenOptions options = app.engine.open_options();
    // The destination is applied after the session's page (see after_arrival): it is the one
    // shown.
    if (place) options.shown_page = place->page;
    // A destination without a page, such as a named one, leaves the session's page in place: place
    // page 4 with destination page 9 gives 9, with a named destination 4.
    if (destination)
        if (const auto page = destination_page(*destination)) options.shown_page = *page;
    return options;
}

namespace {

// The request's submission has already been moved from when this runs, so name and path come as
// separate arguments and nothing here may read request.submission.
PendingOpen pending_for(jobs::Receiver<OpenReply> reply, std::uint64_t id, std::string name,
                        std::optional<std::string> path, OpenRequest request) {
    PendingOpen pending(std::move(reply));
    pending.name = std::move(name);
    pending.path = std::move(path);
    pending.recovery = std::move(request.recovery);
    pending.file_record = request.file_record;
    pending.destination = std::move(request.destination);
    pending.request = id;
    pending.then_command = std::move(request.then_command);
    pending.show_panel = request.show_panel;
    pending.session_place = request.session_place;
    pending.password_answer = request.password_answer;
    return pending;
}

}  // namespace

std::expected<std::uint64_t, std::string> submit_open(AppCore& app, OpenRequest request) {
    if (!app.opening.open_worker)
        return std::unexpected(std::string(jobs::open_worker::kStoppedMessage));
    // Copied first, because the submission is moved into the worker below.
    std::string name = request.submission.name;
    std::optional<std::string> path = request.submission.path_text;
    // PDFs are parsed for their renderer while the session opens them.
    app.opening.open_worker->set_early_engine(render::mupdf::mupdf_engine());
    auto queued = app.opening.open_worker->submit(
        std::move(request.submission),
        opening_options(app, request.destination, request.session_place), window_repaint(app));
    // A refusal returns before next_request and pending_opens change, so it leaves no entry
    // waiting for an answer.
    if (!queued)
        return std::unexpected(std::move(queued.error()));

    PendingOpen pending = pending_for(std::move(queued->reply), queued->id, std::move(name),
                                      std::move(path), std::move(request));
    app.opening.next_request = queued->id;
    app.opening.pending_opens.push_back(std::move(pending));
    return queued->id;
}

std::expected<PendingOpen, std::string> open_at_once(AppCore& app, OpenRequest request) {
    if (!app.opening.open_worker)
        return std::unexpected(std::string(jobs::open_worker::kStoppedMessage));
    std::string name = request.submission.name;
    std::optional<std::string> path = request.submission.path_text;
    // No repaint callback is passed on this way, unlike in submit_open.
    app.opening.open_worker->set_early_engine(render::mupdf::mupdf_engine());
    auto opened = app.opening.open_worker->open_now(
        std::move(request.submission),
        opening_options(app, request.destination, request.session_place));
    app.opening.next_request = opened.id;
    return pending_for(std::move(opened.reply), opened.id, std::move(name), std::move(path),
                       std::move(request));
}

void refresh_open_notifier(AppCore& app) {
    // Without a worker that exists there is nothing to update; submit_open passes a callback with
    // each request.
    if (app.opening.open_worker && app.opening.open_worker->exists()) {
        app.opening.open_worker->set_notifier(window_repaint(app));
    }
}

}  // namespace folionix::ui

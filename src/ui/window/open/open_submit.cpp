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
    if (destination)
        if (const auto page = destination_page(*destination)) options.shown_page = *page;
    return options;
}

std::expected<std::uint64_t, std::string> submit_open(AppCore& app, OpenRequest request) {
    if (!app.opening.open_worker)
        return std::unexpected(std::string(jobs::open_worker::kStoppedMessage));
    std::string name = request.submission.name;
    std::optional<std::string> path = request.submission.path_text;
    // PDFs are parsed for their renderer while the session opens them.
    app.opening.open_worker->set_early_engine(render::mupdf::mupdf_engine());
    auto queued = app.opening.open_worker->submit(
        std::move(request.submission),
        opening_options(app, request.destination, request.session_place), window_repaint(app));
    if (!queued)
        return std::unexpected(std::move(queued.error()));

    PendingOpen pending(std::move(queued->reply));
    pending.name = std::move(name);
    pending.path = std::move(path);
    pending.recovery = std::move(request.recovery);
    pending.file_record = request.file_record;
    pending.destination = std::move(request.destination);
    pending.request = queued->id;
    pending.then_command = std::move(request.then_command);
    pending.show_panel = request.show_panel;
    pending.session_place = request.session_place;
    pending.password_answer = request.password_answer;
    app.opening.next_request = queued->id;
    app.opening.pending_opens.push_back(std::move(pending));
    return queued->id;
}

void refresh_open_notifier(AppCore& app) {
    if (app.opening.open_worker && app.opening.open_worker->exists()) {
        app.opening.open_worker->set_notifier(window_repaint(app));
    }
}

}  // namespace folionix::ui

#include <optional>
#include <utility>

#include "engine/links/file_link.hpp"
#include "ui/canvas/link_destination.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/page_view/document_view.hpp"

// Links from a document to another PDF file: resolved, asked about when they leave the
// document's folder, opened through the open worker and shown at the link's destination.
namespace folionix::ui::files {

namespace {

namespace fs = std::filesystem;

// Whether `path` lies in `folder` or below it, links resolved on both sides, so that a link
// into a linked folder is judged by where it really leads.
bool lies_within(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path real_path = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path real_folder = fs::weakly_canonical(folder, ec);
    if (ec || real_folder.empty()) return false;
    auto p = real_path.begin();
    for (auto f = real_folder.begin(); f != real_folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the trailing "" of a folder written with a final slash
        if (p == real_path.end() || *p != *f) return false;
    }
    return p != real_path.end();
}

dialogs::LinkedPdfPrompt prompt_for(const fs::path& path, const LinkDestination& destination,
                                    std::uint64_t document) {
    dialogs::LinkedPdfPrompt prompt;
    prompt.path = path;
    prompt.document = document;
    if (destination.kind == kNamedDestination) {
        prompt.named_destination = destination.name;
    } else if (destination.kind != kNoDestination) {
        prompt.page = destination.page;
        prompt.view = destination.view;
    }
    return prompt;
}

}  // namespace

LinkDestination remote_destination(const annot::RemoteFile& file) {
    LinkDestination destination;
    if (file.named) {
        destination.kind = kNamedDestination;
        destination.name = *file.named;
    } else if (file.page) {
        destination.kind = kPageDestination;
        destination.page = *file.page;
        destination.view = file.view;
    } else {
        destination.kind = kNoDestination;
    }
    return destination;
}

void follow_file_link(AppCore& app, std::uint64_t document, std::string_view spec,
                      LinkDestination destination) {
    // One document prompt at a time: a link clicked while one waits is not followed.
    if (app.prompts.link_prompt || app.prompts.linked_pdf_prompt)
        return;
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) return;
    const std::optional<fs::path> holder =
        doc->path ? std::optional<fs::path>(*doc->path) : std::nullopt;
    auto resolved = engine::check_file_link(holder, spec);
    if (!resolved) {
        app.set_status_with("Couldn't follow linked PDF: {reason}",
                            {{"reason", resolved.error().to_string()}});
        return;
    }
    // Decided on where the link really leads, whatever its spelling (a file: URL or "../.."
    // reaches as far as an absolute path): only files beside the document open unasked.
    if (holder && lies_within(*resolved, holder->parent_path())) {
        open_linked_pdf(app, *resolved, std::move(destination));
        return;
    }
    app.prompts.linked_pdf_prompt = prompt_for(*resolved, destination, document);
}

void follow_requested_link(AppCore& app, std::optional<canvas::LinkedPdfRequest>& request) {
    if (const std::optional<canvas::LinkedPdfRequest> link = std::exchange(request, std::nullopt))
        follow_file_link(app, link->document, link->file_spec,
                         remote_destination({"", link->page, link->named_destination, link->view}));
}

void open_linked_pdf(AppCore& app, const fs::path& path, LinkDestination destination) {
    const fs::path shown = path.filename();
    const std::optional<FileStamp> stamp = FileStamp::of_path(path);
    OpenRequest request;
    request.submission.name = shown.empty() ? path.string() : shown.string();
    request.submission.path_text = path.string();
    request.submission.source = jobs::open_worker::FromLink{path};
    if (stamp) request.file_record = {stamp->size, stamp->modified_ns};
    request.destination = std::move(destination);
    request.show_panel = true;
    app.opening.open_started = true;
    if (auto queued = submit_open(app, std::move(request)); !queued) {
        app.set_status_with("Couldn't follow linked PDF: {reason}", {{"reason", queued.error()}});
        return;
    }
    app.file_state.requested[path.string()] = stamp;
}

void answer_linked_pdf_prompt(AppCore& app, bool accepted) {
    if (!app.prompts.linked_pdf_prompt)
        return;
    const dialogs::LinkedPdfPrompt prompt = std::move(*app.prompts.linked_pdf_prompt);
    app.prompts.linked_pdf_prompt.reset();
    // The linking document was closed meanwhile: the question no longer stands.
    if (!accepted || app.engine.find(prompt.document) == nullptr) return;
    open_linked_pdf(app, prompt.path,
                    remote_destination({"", prompt.page, prompt.named_destination, prompt.view}));
}

void apply_linked_destination(AppCore& app, const LinkDestination& destination) {
    if (app.tabs.empty()) return;
    settings::DocumentTab& tab = app.tabs.back();
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (doc == nullptr || destination.kind == kNoDestination) return;
    if (destination.kind == kNamedDestination) {
        app.set_status_tr("The linked PDF opened, but its named destination was not applied.");
        return;
    }
    if (destination.page >= doc->page_count()) {
        app.set_status_tr("The linked PDF opened, but its page destination was out of range.");
        return;
    }
    if (!destination.view) {
        tab.go_to_page(destination.page);
        return;
    }
    // The view kind (fit, a zoom, a place on the page) lives in the tab's view, which the new
    // tab gets now rather than at its first frame; what the opening set on the tab's record is
    // taken over first and the page shown goes back into it.
    const std::size_t index = app.tabs.size() - 1;
    canvas::TabView& view = canvas::tab_view_for(app, index);
    canvas::pull_stored_view(app.tabs[index], view);
    view.tab.go_to_destination(destination.page, canvas::destination_view_of(*destination.view),
                               doc->pages);
    canvas::push_stored_view(view, app.tabs[index]);
}

}  // namespace folionix::ui::files

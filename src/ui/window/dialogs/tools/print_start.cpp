// The Print dialog's opening, its per-frame sheet plan and the jobs its buttons start.
#include "ui/window/app.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"

#include <algorithm>
#include <memory>

#include "engine/output/print_ready.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/worker.hpp"
#include "print/plan_sheets.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"
#include "ui/print/label_areas.hpp"
#include "ui/print/prepare_print_job.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::dialogs {

namespace {

// The print job's thread: the print-ready PDF first, then the spooler.
void print_on_thread(jobs::Sender<print_ui::PrintJobEvent> events, engine::PrintSource source,
                     print::Layout layout, print_ui::PrinterRequest request,
                     jobs::RepaintHandle repaint) {
    // The PDF is made in full before the spooler is involved, so a document that cannot be turned
    // into a print-ready file ends the job here and nothing is sent to the printer.
    auto ready = engine::print_ready_pdf(source, layout, render::mupdf::mupdf_engine());
    if (!ready) {
        // The thread returns right after this event, so it is the only report of the failure. The
        // repaint is asked for after the send, so the frame it brings finds the event already in
        // the channel.
        events.send(print_ui::PrintJobEvent::failed(ready.error().to_string()));
        jobs::request_repaint(repaint);
        return;
    }
    // The sender is given away only here, because the failure branch above still needs it.
    print_ui::print_job_worker(std::move(events), print_ui::print_document_operation(),
                               std::move(*ready), std::move(request), repaint);
}

// False when no save picker could be shown (another one is open): the dialog then stays open.
bool save_as_pdf(App& app, std::uint64_t document, print::Layout layout,
                 const std::string& name) {
    // The picker answers later, so the callback owns the layout and holds the document by its id;
    // the engine looks the document up again when the file is really made.
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    request.filters = {{"PDF", {"pdf"}}};
    request.file_name = print_ui::print_ready_file_name(name);
    return start_picker(
        app, std::move(request), jobs::DocumentKey{},
        [document, layout = std::move(layout)](AppCore& target, jobs::PickedPaths paths) {
            // No path means the picker was closed without a choice: nothing is written and the
            // status line stays as it is.
            const std::filesystem::path* path = jobs::first_path(paths);
            if (path == nullptr)
                return;
            // Imposing every page takes seconds on a long document: the window keeps answering,
            // and a cancel is heeded until the file is about to be written.
            std::optional<std::string> said, failed;
            // The work captures these three locals by reference and sets one of them on each way
            // out: `failed`, `cancelled` or `said`. They are read only after wait_for_work has
            // returned.
            bool cancelled = false;
            const WaitCard card = saving_card(path->filename().string());
            target.wait_for_work(card, [&](WaitProgress& progress) {
                auto ready = engine::print_ready_pdf(target.engine, document, layout,
                                                     render::mupdf::mupdf_engine());
                if (!ready) {
                    failed = ready.error().to_string();
                    return;
                }
                // Imposing counts as four fifths of the work. This is also the last look at
                // `stop`: a cancel that comes after it no longer holds back the write below.
                progress.fraction = 0.8f;
                if (progress.stop) {
                    cancelled = true;
                    return;
                }
                said = print_ui::save_print_ready_pdf(*ready, path->string()).second;
                progress.fraction = 1;
            });
            if (cancelled) {
                target.set_status_tr("Saving was cancelled; nothing was written.");
            } else if (failed) {
                target.set_status_with("Could not save: {e}", {{"e", *failed}});
            } else if (said) {
                target.set_status(std::move(*said));
            }
        });
}

}  // namespace

PrintDocumentFacts print_facts(const engine::OpenDocument& doc) {
    PrintDocumentFacts facts;
    facts.sizes.reserve(doc.pages.size());
    // One labelled page is enough to copy the labels of all pages, empty ones included, so that
    // labels and sizes share their index. Three pages with only the second labelled "ii" give {"",
    // "ii", ""}; with no label at all the list stays empty.
    bool labelled = false;
    for (const engine::PageInfo& page : doc.pages) {
        facts.sizes.push_back({page.width, page.height});
        labelled = labelled || !page.label.empty();
    }
    if (labelled)
        for (const engine::PageInfo& page : doc.pages)
            facts.labels.push_back(page.label);
    return facts;
}

std::vector<std::pair<std::uint64_t, print::PrintedArea>> find_label_areas(
    const engine::Engine& engine, const engine::OpenDocument& doc,
    const std::vector<folionix::pages::DisplaySize>& sizes,
    const std::vector<std::uint64_t>& pages) {
    std::vector<std::pair<std::uint64_t, print::PrintedArea>> found;
    // A failed text analysis does not stop the search: the list is then empty and each area found
    // counts as not running upwards.
    const std::vector<bool> upward =
        engine::sideways_text_pages(engine, doc.id, pages).value_or(std::vector<bool>{});
    const engine::PrintSource source = engine::print_source(doc);
    // One context over the snapshot's bytes draws all the pages of the loop.
    render::PdfContext context(render::mupdf::mupdf_engine(), source.snapshot.bytes,
                               source.settings);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::uint64_t page = pages[i];
        // The page number is checked before it is used as an index. The size test is written as a
        // negated "greater than zero" so that a NaN width or height is skipped as well.
        if (page >= sizes.size() || !(sizes[page].width > 0 && sizes[page].height > 0))
            continue;
        render::PageJob job;
        job.page = page;
        job.scale = print_ui::label_search_scale(sizes[page].width, sizes[page].height);
        const render::RenderResult drawn = context.render_page(job);
        if (drawn.error)
            continue;
        // A pixel takes four bytes, hence the factor. The span only borrows from `drawn`, so it
        // must not be kept beyond this turn of the loop.
        const std::span<const std::uint8_t> pixels(
            reinterpret_cast<const std::uint8_t*>(drawn.pixels.data()), drawn.pixels.size() * 4);
        // `upward` follows the order of `pages`, not the page numbers: for pages {4, 9}, upward[1]
        // belongs to page 9. The size check covers the empty list left by a failed analysis.
        if (auto area = print_ui::inked_area(pixels, drawn.width, drawn.height, sizes[page].width,
                                             sizes[page].height))
            found.push_back({page, print::PrintedArea{*area, i < upward.size() && upward[i]}});
    }
    return found;
}

void refresh_label_areas(print_ui::PrintDialogState& state, const engine::Engine& engine,
                         const engine::OpenDocument& doc, const PrintDocumentFacts& facts) {
    // The areas and their page list are left alone in other modes, so coming back to Label mode
    // with the same pages draws nothing again.
    if (state.mode != print_ui::PrintMode::Label)
        return;
    // The layout is built only for its page list. Choices that make no layout count as an empty
    // list, which clears the areas found before.
    auto layout =
        print_ui::prepare_print_job(state, facts.sizes.size(), facts.labels);
    std::vector<std::uint64_t> pages =
        layout ? print_ui::label_search_pages(layout->pages) : std::vector<std::uint64_t>{};
    if (state.label_pages == pages)
        return;
    // Drawn here, at most 50 pages, once per change of the page list.
    state.label_areas = find_label_areas(engine, doc, facts.sizes, pages);
    // The list is moved only after the search, which still reads it by reference.
    state.label_pages = std::move(pages);
}

PrintPreview print_preview(const printing::State& printing, const PrintDocumentFacts& facts) {
    PrintPreview preview;
    // print_document builds its layout with the same call, so the preview and the job follow the
    // same rules.
    auto layout = print_ui::prepare_print_job(printing.dialog, facts.sizes.size(), facts.labels);
    if (!layout) {
        preview.error = std::move(layout).error();
        return preview;
    }
    if (auto sheets = print::plan_sheets(facts.sizes, *layout))
        preview.sheets = std::move(*sheets);
    return preview;
}

namespace {

// The print of `document` as the dialog chose it (`dialog` with its printer, kept by value): the
// paragraph being retyped is printed as the user sees it, the job starting once it is in the
// document (true meanwhile, the dialog closing), or nothing starts.
bool print_document(App& app, std::uint64_t document, const print_ui::PrintDialogState& dialog) {
    // This comes before anything is read from the document. With `Later`, the callback runs this
    // whole function again from the top, so it holds its own copy of the dialog's choices; the
    // result of that second run is dropped.
    switch (commands::settle_document(app, document, [document, dialog](AppCore& core) {
        print_document(core.whole(), document, dialog);
    })) {
    case commands::Settled::Refused: return false;
    case commands::Settled::Later: return true;
    case commands::Settled::Ready: break;
    }
    // Looked up only after settling, so the facts and the print source below include the text just
    // typed.
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr)
        return false;
    const PrintDocumentFacts facts = print_facts(*doc);
    auto layout = print_ui::prepare_print_job(dialog, facts.sizes.size(), facts.labels);
    if (!layout) {
        app.set_status(std::move(layout).error());
        return false;
    }
    // Without a printer no print job is queued, and the result only tells whether the save picker
    // opened.
    if (dialog.printer.empty())
        return save_as_pdf(app, document, std::move(*layout), doc->name);
    // The spooler names the job after the document's file.
    print_ui::PrinterRequest request = print_ui::printer_request(dialog, doc->name);
    // The sender goes to the worker and the receiver stays with the queued job, so the two threads
    // share nothing but the channel.
    auto [sender, receiver] = jobs::make_channel<print_ui::PrintJobEvent>();
    const std::string printer = dialog.printer;
    // The print source is made here, before the thread starts, so the worker never touches the
    // open document. The lambda is mutable because its captures are moved on into print_on_thread.
    auto started = jobs::start_worker(
        "print job", [events = std::move(sender), source = engine::print_source(*doc),
                      layout = std::move(*layout), request = std::move(request),
                      repaint = app.dialogs.repaint]() mutable {
            print_on_thread(std::move(events), std::move(source), std::move(layout),
                            std::move(request), repaint);
        });
    if (!started) {
        app.set_status_with("Couldn't start printing: {e}", {{"e", started.error().to_string()}});
        return false;
    }
    // Only a job whose thread started is queued. It goes to the back, while the progress card
    // shows the front one.
    app.printing.print_jobs.push_back(
        print_ui::PrintJob{std::nullopt, std::move(receiver), printer});
    app.begin_job_status();
    print_ui::show_print_progress(app);
    return true;
}

}  // namespace

}  // namespace folionix::ui::dialogs

namespace folionix::ui::print_ui {

// The dialog's choices are passed by reference; print_document copies them if it has to wait.
bool start_print(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr || app.current_document() == nullptr)
        return false;
    return dialogs::print_document(app, tab->document_id, app.printing.dialog);
}

void show_print_progress(App& app) {
    widgets::JobProgressOverlay& card = app.progress_overlay;
    // The optimiser fills the card every frame with its own Cancel: a print job that showed
    // first gives the card up rather than put its text over that Cancel.
    if (card.job) app.print_progress_shown = false;
    // The card may be filled when it has no label or when its label came from here. A label set by
    // someone else, with the flag false, is left in place.
    const bool free = !card.label || app.print_progress_shown;
    if (!app.printing.print_jobs.empty() && !card.job && free) {
        SendingProgress sending = sending_progress(app.printing.print_jobs.front());
        card.label = std::move(sending.text);
        card.fraction = sending.fraction;
        app.print_progress_shown = true;
    } else if (app.printing.print_jobs.empty() && app.print_progress_shown) {
        // The flag is what allows this reset: it was cleared above if another job took the card,
        // so that job's label survives the end of printing.
        app.print_progress_shown = false;
        card.label.reset();
    }
}

}  // namespace folionix::ui::print_ui

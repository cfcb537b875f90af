#include "ui/window/dialogs/tools/tool_jobs.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include <fmt/format.h>

#include "cos/save_options.hpp"
#include "create/page_images.hpp"
#include "engine/document/document_facts.hpp"
#include "ui/commands/command_rules.hpp"
#include "engine/document/signature_fields.hpp"
#include "engine/output/embedded_images.hpp"
#include "engine/output/page_export.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/folder_output.hpp"
#include "jobs/path_text.hpp"
#include "jobs/worker.hpp"
#include "platform/atomic_writer.hpp"
#include "engine/output/optimize_document.hpp"
#include "render/mupdf/mupdf_engine.hpp"

#include "ui/commands/optimize_job.hpp"
#include "ui/commands/optimize_result.hpp"
#include "ui/menus/export_file.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/files/recognition_runs.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/native/file_pickers.hpp"

namespace folionix::ui::tool_jobs {

void save_optimized_copy(AppCore& app, const SavedCopy& copy, const std::filesystem::path& path) {
    const std::string place = jobs::path_text(path);
    const std::span<const std::uint8_t> bytes =
        copy.bytes ? std::span<const std::uint8_t>(*copy.bytes) : std::span<const std::uint8_t>{};
    if (auto written = platform::write_file_atomic(path, bytes); !written) {
        app.set_status_with("Couldn't write {path}: {e}",
                            {{"path", place}, {"e", written.error().to_string()}});
        return;
    }
    const std::uint64_t after = bytes.size();
    const std::vector<std::pair<std::string, std::string>> values{
        {"place", place},
        {"before", optimize::size_text(copy.before)},
        {"after", optimize::size_text(after)},
        {"pct", optimize::percent_smaller(copy.before, after)},
        {"detail", copy.detail}};
    if (after < copy.before) {
        app.set_status_with("Saved {place}: {before} → {after} ({pct}% smaller){detail}", values);
    } else {
        app.set_status_with("Saved {place}: {before} → {after} (not smaller){detail}", values);
    }
}

namespace {

using ToolPairs = std::vector<std::pair<std::string, std::string>>;
using OptimizeMessage = std::expected<OptimizedCopy, engine::Error>;

// Draws or reads every requested page into output files; the first failure ends the export.
std::expected<std::vector<jobs::OutputFile>, std::string> tool_export_files(
    const ExportRequest& request, const engine::PageRenderSource& source,
    exports::Progress& progress) {
    std::vector<jobs::OutputFile> files;
    if (request.kind == ExportKind::Text) {
        auto text = engine::export_text(source, request.pages);
        if (!text) return std::unexpected(std::move(text).error());
        files.push_back({text_file_name(request.stem),
                         cos::make_buffer(cos::Bytes(text->begin(), text->end()))});
        return files;
    }
    for (std::size_t i = 0; i < request.pages.size(); ++i) {
        {
            std::lock_guard lock(progress.mutex);
            // Nothing is written for a cancelled export: half a set of pages is not what was
            // asked for.
            if (progress.cancel_requested) return std::unexpected(std::string("cancelled"));
        }
        const std::uint64_t page = request.pages[i];
        auto picture = engine::export_page_image(source, page, request.resolution, request.format,
                                                 request.jpeg_quality);
        const std::string name = page_image_name(request.stem, page, request.format);
        if (!picture) return std::unexpected(fmt::format("{}: {}", name, picture.error()));
        files.push_back({name, cos::make_buffer(std::move(*picture))});
        std::lock_guard lock(progress.mutex);
        progress.done = i + 1;
    }
    return files;
}

// The embedded images of the requested pages as files, each once, numbered across the export;
// `not_exported` becomes " ({s} not exported: {first})" when some could not be exported.
std::expected<std::vector<jobs::OutputFile>, std::string> embedded_image_files(
    const ExportRequest& request, const engine::DocumentSnapshot& snapshot,
    exports::Progress& progress, std::string& not_exported) {
    // An unparsed document has no pictures to read.
    if (!snapshot.document) return std::unexpected(std::string("the document can't be read"));
    // One pass over the pages, on a copy of its own opened from the snapshot's bytes, so the
    // decoded pictures never fill the open document's caches; the progress stays at none done
    // until the files are written.
    auto found = engine::export_all_images(snapshot, request.pages, request.min_image_size);
    if (!found) return std::unexpected(std::move(found).error());
    {
        std::lock_guard lock(progress.mutex);
        if (progress.cancel_requested) return std::unexpected(std::string("cancelled"));
    }
    std::vector<jobs::OutputFile> files;
    for (const create::PageImage& image : found->exported)
        files.push_back({embedded_image_name(request.stem, image.page_index, request.page_count,
                                             files.size() + 1, image.extension),
                         cos::make_buffer(cos::Bytes(image.bytes))});
    if (!found->failed.empty())
        not_exported = i18n::fill_placeholders(
            i18n::tr(" ({s} not exported: {first})"),
            {{"s", std::to_string(found->failed.size())}, {"first", found->failed[0].message}});
    return files;
}

// " ({n} at {dpi} dpi, the largest size they can be drawn at)" when pages are too large to be
// drawn at the asked resolution, so the smaller pictures don't come as a surprise; else empty.
std::string resolution_note(const std::vector<std::pair<float, float>>& page_sizes,
                            const ExportRequest& request) {
    const auto shortfall = engine::resolution_shortfall(page_sizes, request.pages, request.resolution);
    if (!shortfall) return {};
    return i18n::fill_placeholders(
        i18n::tr(" ({n} at {dpi} dpi, the largest size they can be drawn at)"),
        {{"n", std::to_string(shortfall->pages)}, {"dpi", std::to_string(shortfall->lowest_dpi)}});
}

// What the export did, always naming the folder: "Exported {n} images to {dir}", "Exported
// the text of {n} pages to {dir}", or "Export stopped: {e} to {dir}" at the first failure
// (files written before it stay).
std::string export_message(const ExportRequest& request,
                           const std::expected<std::vector<jobs::OutputFile>, std::string>& files,
                           const std::filesystem::path& folder, std::string_view note) {
    std::optional<std::string> failure;
    if (!files) {
        failure = files.error();
    } else {
        std::optional<std::string> write_error;
        const jobs::FolderWriteResult written = jobs::write_files_to_folder(
            *files, folder,
            [&write_error](const std::filesystem::path& path,
                           std::span<const std::uint8_t> bytes) -> platform::Result<void> {
                write_error = job_progress::write_export_file(
                    path.parent_path(), path.filename(), {bytes.begin(), bytes.end()});
                if (write_error)
                    return std::unexpected(platform::Error::fixed(platform::Error::Kind::Other, *write_error));
                return {};
            });
        if (!written.all_written) failure = write_error ? *write_error : written.message;
    }
    std::string done;
    if (failure) {
        done = i18n::fill_placeholders(i18n::tr("Export stopped: {e}"), {{"e", *failure}});
    } else {
        // Page exports make a file per page; embedded images as many as were found.
        const std::uint64_t n =
            request.kind == ExportKind::AllImages ? files->size() : request.pages.size();
        const std::string count = std::to_string(n);
        if (request.kind == ExportKind::Text) {
            done = n == 1 ? std::string(i18n::tr("Exported the text of 1 page"))
                          : i18n::fill_placeholders(i18n::tr("Exported the text of {n} pages"),
                                                    {{"n", count}});
        } else {
            done = n == 1 ? std::string(i18n::tr("Exported 1 image"))
                          : i18n::fill_placeholders(i18n::tr("Exported {n} images"),
                                                    {{"n", count}});
        }
        done += note;
    }
    return i18n::fill_placeholders(i18n::tr("{msg} to {dir}"),
                                   {{"msg", done}, {"dir", jobs::path_text(folder)}});
}

void start_export_job(App& app, ExportRequest request, engine::DocumentSnapshot snapshot,
                      render::RenderSettings settings, std::filesystem::path folder) {
    auto progress = std::make_shared<exports::Progress>();
    progress->total = request.pages.size();
    progress->running = true;
    progress->folder_label = jobs::path_text(folder);
    app.exports.job = progress;
    // The worker words the final message itself, so it speaks the language the interface speaks
    // now; a thread starts out in English.
    const i18n::Language* language = &i18n::current_language();
    auto started = jobs::start_worker(
        "folionix-export", [request = std::move(request), snapshot = std::move(snapshot),
                            settings = std::move(settings), folder = std::move(folder), progress,
                            language]() mutable {
            i18n::set_current_language(*language);
            std::string note;
            std::expected<std::vector<jobs::OutputFile>, std::string> files;
            if (request.kind == ExportKind::AllImages) {
                files = embedded_image_files(request, snapshot, *progress, note);
            } else {
                engine::PageRenderSource source;
                source.page_sizes = snapshot.page_sizes;
                source.page_count = snapshot.page_count;
                if (request.kind == ExportKind::Text && snapshot.document)
                    source.field_values =
                        engine::field_texts_by_page(*snapshot.document, snapshot.page_count);
                source.context = std::make_shared<render::PdfContext>(
                    render::mupdf::mupdf_engine(), snapshot.bytes, std::move(settings));
                files = tool_export_files(request, source, *progress);
                if (request.kind == ExportKind::Image)
                    note = resolution_note(snapshot.page_sizes, request);
            }
            bool cancelled = false;
            {
                std::lock_guard lock(progress->mutex);
                cancelled = progress->cancel_requested;
            }
            std::string message =
                cancelled ? std::string(i18n::tr("Export cancelled."))
                          : export_message(request, files, folder, note);
            {
                std::lock_guard lock(progress->mutex);
                progress->result = std::move(message);
            }
            // The window learns of the end from its own 0.2 s poll of the progress record.
        });
    if (!started) {
        app.exports.job.reset();
        app.set_status_with("Couldn't export: {e}", ToolPairs{{"e", started.error().to_string()}});
        return;
    }
    app.begin_job_status();
}

// The card over the window tells the stage the optimiser's worker last reported.
void show_optimize_overlay(App& app, const OptimizeJob& job) {
    panels::OptimizeShared& shared = *job.state;
    std::lock_guard lock(shared.mutex);
    const std::array<std::uint64_t, 3>& latest = shared.latest;
    const optimize::StageView view = optimize::stage_view({latest[0], latest[1], latest[2]},
                                                          shared.cancel_requested);
    app.progress_overlay.label = view.text;
    app.progress_overlay.fraction = view.fraction;
    app.progress_overlay.job = job.state;
}

void poll_optimize(App& app) {
    auto& job = app.tool_records.optimize_job;
    if (!job) return;
    auto received = job->receiver->try_recv();
    if (!received && received.error() == jobs::RecvError::Empty) {
        show_optimize_overlay(app, *job);
        return;
    }
    const std::uint64_t document_id = job->document_id;
    if (app.progress_overlay.job == job->state) {
        app.progress_overlay.label.reset();
        app.progress_overlay.job.reset();
    }
    job.reset();
    // The copy and its failure belong to their document: closed meanwhile, nothing is left to
    // offer or to say.
    const engine::OpenDocument* doc = app.engine.find(document_id);
    if (doc == nullptr) return;
    if (!received) {
        app.set_job_summary_with("Couldn't optimize the file: {e}",
                                 ToolPairs{{"e", "the optimizer stopped unexpectedly"}});
        return;
    }
    if (!received->has_value()) {
        if (received->error().kind() == engine::Error::Kind::Cancelled) {
            app.set_job_summary_with("Optimization cancelled", {});
            return;
        }
        app.set_job_summary_with("Couldn't optimize the file: {e}",
                                 ToolPairs{{"e", received->error().to_string()}});
        return;
    }
    OptimizedCopy copy = std::move(**received);
    // The document as the session holds it now is what the copy is measured against.
    const auto current = doc->current_bytes();
    const std::uint64_t before = current && *current ? (*current)->size() : copy.original_size;
    if (!optimize::copy_worth_saving(before, copy.bytes.size(), copy.advanced, copy.report,
                                     copy.items_discarded)) {
        app.set_job_summary_with(
            "This file is already as small as it can be made ({size}). No copy was saved.",
            ToolPairs{{"size", optimize::size_text(before)}});
        return;
    }
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Save;
    // "PDF" is the format's name in every language.
    request.filters.push_back({"PDF", {"pdf"}});
    request.file_name = copy.name;
    // A quick reduction reports the sizes only; the Optimize dialog's copy also names what it did.
    const std::string detail =
        copy.advanced ? optimize::optimize_summary(copy.report, copy.items_discarded) : "";
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(copy.bytes));
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 [bytes, before, detail](AppCore& target, jobs::PickedPaths paths) {
                     // Cancelled: the copy goes without a word.
                     if (const std::filesystem::path* path = jobs::first_path(paths))
                         save_optimized_copy(target, {detail, before, bytes}, *path);
                 });
}

void install_polls(App& app) {
    if (app.tool_records.polls_installed) return;
    app.tool_records.polls_installed = true;
    app.job_polls.push_back([](AppCore& target) { poll_optimize(target.whole()); });
}

}  // namespace

namespace {

// The export of `document` with the dialog's choices, kept by value: the paragraph being retyped
// and a queued gesture go in first, and the export goes on once they are (the dialog has closed
// by then), so the pages written hold what the user sees.
void export_document(App& app, std::uint64_t document, ExportKind kind,
                     const ExportOptions& options) {
    if (commands::settle_document(app, document, [document, kind, options](AppCore& core) {
            export_document(core.whole(), document, kind, options);
        }) != commands::Settled::Ready)
        return;
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) return;
    if (!engine::can_copy(*doc)) {
        // A refusal the permissions make, not a failure: shown as information.
        app.set_status(commands::copy_refused_reason(), widgets::StatusKind::Information);
        return;
    }
    auto request = export_request(kind, options, doc->name, doc->page_count());
    if (!request) return;
    jobs::DialogRequest dialog;
    dialog.kind = jobs::DialogKind::Folder;
    dialog.title = std::string(i18n::tr("Choose a folder for the exported files"));
    engine::DocumentSnapshot snapshot = doc->snapshot();
    render::RenderSettings settings = doc->render_settings();
    start_picker(app, std::move(dialog), jobs::DocumentKey{},
                 [request = std::move(*request), snapshot = std::move(snapshot),
                  settings = std::move(settings)](AppCore& target,
                                                  jobs::PickedPaths paths) mutable {
                     // Cancelled: nothing is exported and the slot keeps what it holds.
                     const std::filesystem::path* picked = jobs::first_path(paths);
                     if (picked == nullptr) return;
                     const std::filesystem::path folder = *picked;
                     start_export_job(target.whole(), std::move(request), std::move(snapshot),
                                      std::move(settings), folder);
                 });
}

}  // namespace

void export_from_dialog(App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    export_document(app, tab->document_id, static_cast<ExportKind>(app.dialog.data),
                    app.tool_records.export_options);
}

namespace {

// The optimisation of `document` with the options and removals chosen when it was asked for.
void optimize_document(App& app, std::uint64_t document, const folionix::optimize::Options& options,
                       const std::vector<std::uint8_t>& hidden, bool advanced) {
    // The copy is made of what the user sees: typed text and queued gestures go in first, and
    // the optimisation goes on once they are. They go in even when a run already holds the
    // optimiser: the request to optimise is also the user's word that the typing is done.
    if (commands::settle_document(app, document, [document, options, hidden, advanced](AppCore& core) {
            optimize_document(core.whole(), document, options, hidden, advanced);
        }) != commands::Settled::Ready)
        return;
    if (app.tool_records.optimize_job) {
        app.set_status_tr("Optimization is already running");
        return;
    }
    const engine::OpenDocument* doc = app.engine.find(document);
    if (doc == nullptr) return;
    // The copy, the settings and the date are taken here; signed documents and removals this
    // build cannot make are refused before any work starts.
    auto input = engine::optimize_input(app.engine, doc->id, options, hidden);
    if (!input) {
        app.set_status_with("Couldn't optimize the file: {e}",
                            ToolPairs{{"e", input.error().to_string()}});
        return;
    }
    install_polls(app);
    auto [sender, receiver] = jobs::make_channel<OptimizeMessage>();
    auto state = std::make_shared<panels::OptimizeShared>();
    app.tool_records.optimize_job = OptimizeJob{
        std::make_shared<jobs::Receiver<OptimizeMessage>>(std::move(receiver)), state, doc->id};
    const std::uint64_t original = doc->file_bytes ? doc->file_bytes->size() : 0;
    const std::string name = optimize::optimized_copy_name(doc->name, advanced);
    auto started = jobs::start_worker(
        "folionix-optimize", [input = std::move(*input), state, sender = std::move(sender),
                              original, name, document_id = doc->id, advanced]() mutable {
            // The open document is never touched: the pass works on the copy taken above.
            auto result = optimize::run_optimize_job(
                std::move(input), [&state](const engine::OptimizeStage& stage) {
                    return panels::optimize_progress(*state,
                                                     {stage.stage, stage.done, stage.total});
                });
            if (result) {
                const auto& bytes = result->bytes->bytes();
                std::uint64_t discarded = 0;
                for (const auto& found : result->removed) discarded += found.count;
                sender.send(OptimizedCopy{std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                          original, name, document_id, advanced, result->report,
                                          discarded});
            } else {
                sender.send(std::unexpected(std::move(result).error()));
            }
        });
    if (!started) {
        app.tool_records.optimize_job.reset();
        app.set_status_with("Couldn't optimize the file: {e}",
                            ToolPairs{{"e", started.error().to_string()}});
        return;
    }
    // The card stands from this frame on, before the worker's first report.
    poll_optimize(app);
}

}  // namespace

void start_optimize(App& app, OptimizeMode mode, const folionix::optimize::Options& options,
                    const std::vector<std::uint8_t>& hidden) {
    const settings::DocumentTab* tab = app.current_tab();
    // A document that failed to load goes on, so that the copy's refusal names its load error.
    if (tab == nullptr || app.current_document() == nullptr) return;
    optimize_document(app, tab->document_id, options, hidden, mode == OptimizeMode::Advanced);
}

void reduce_file_size(App& app) {
    start_optimize(app, OptimizeMode::Reduce,
                   optimize::optimizer_options(optimize::quick_reduction_preset()), {});
}

void start_recognition(App& app) { ocr_ui::recognize_current_document(app); }

void save_alt_text(App& app) {
    alt::AltTextState state = std::exchange(app.tool_records.alt_text, {});
    app.tool_records.alt_text_loaded = false;
    const auto edit = alt::alt_text_edit(state);
    if (!edit) return;
    const settings::DocumentTab* tab = app.current_tab();
    // The figures were read from one document; they must not be written into another.
    if (tab == nullptr || !state.document || tab->document_id != *state.document) return;
    editing::apply_edit(app, *edit);
}

void load_alt_text(ToolRecords& records, const engine::Engine& engine,
                   const settings::DocumentTab* tab) {
    const engine::OpenDocument* doc = tab != nullptr ? engine.find(tab->document_id) : nullptr;
    std::vector<alt::Figure> found;
    if (doc != nullptr && doc->document) found = alt::figures(*doc->document);
    records.alt_text = alt::open_state(tab != nullptr ? tab->document_id : 0, std::move(found));
    if (tab == nullptr) records.alt_text.document.reset();
    records.alt_text_loaded = true;
}

void measure_space(ToolRecords& records, const engine::OpenDocument* doc) {
    if (doc == nullptr || !doc->document) {
        records.space_audit.clear();
        return;
    }
    const std::uint64_t size = doc->file_bytes ? doc->file_bytes->size() : 0;
    records.space_audit = folionix::optimize::audit_space(*doc->document, size);
}

}  // namespace folionix::ui::tool_jobs

namespace folionix::ui::optimize_ui {

void start_advanced(App& app) {
    const optimize::OptimizerForm& chosen = app.tool_records.optimizer;
    tool_jobs::start_optimize(app, tool_jobs::OptimizeMode::Advanced,
                              optimize::optimizer_options(chosen),
                              optimize::hidden_categories(chosen));
}

}  // namespace folionix::ui::optimize_ui

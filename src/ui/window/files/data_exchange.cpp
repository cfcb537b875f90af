/*
 * Moves form data, comments and office exports between open documents and files. A command id
 * leads to a function that opens a picker, and the picker's answer runs a read or write function
 * in a later frame. Exports first settle the document's pending edits, which can put the command
 * off and run it again once they are in. Documents can change or close in between, so
 * continuations carry document ids or finished bytes, not document pointers. Write results go
 * through one shared report to the status line.
 */
#include "ui/window/files/data_exchange.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/exchange/field_data.hpp"
#include "engine/exchange/form_data_files.hpp"
#include "engine/office/export_office.hpp"
#include "forms/readers.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "jobs/whole_file.hpp"
#include "platform/atomic_writer.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "ui/files/data_pickers.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/page_view/copy_text.hpp"

namespace folionix::ui {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;


// Only the presence of the XFA key counts; its value is not read. A document that isn't loaded has
// no form to look at and gives false.
bool has_xfa_form(const engine::OpenDocument& doc) {
    if (!doc.document) return false;
    const std::optional<cos::Dictionary> form = folionix::forms::acro_form(*doc.document);
    return form && form->contains_key("XFA");
}

// Gives the document's id and not the tab's index, because tabs can move or close before the id is
// used. An index past the end counts as no document.
std::optional<std::uint64_t> active_document(const AppCore& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return std::nullopt;
    return app.tabs[*app.active_tab].document_id;
}

// The document once its queued and typed edits are part of it; none while they are on their
// way (`again`, the command, runs once they are in) or could not be applied.
const engine::OpenDocument* settled_document(AppCore& app, std::uint64_t document,
                                             std::function<void(AppCore&)> again) {
    if (commands::settle_document(app, document, std::move(again)) != commands::Settled::Ready)
        return nullptr;
    // Looked up only after settling. It can still be null when the engine doesn't have the
    // document, and callers treat that like a document that isn't ready: they stop.
    return app.engine.find(document);
}

// `shown` names the file in a failure: the data files by their whole path, an office export by
// its file name.
void report_write(AppCore& app, std::string shown, const platform::Result<void>& done,
                  std::string_view success, Pairs success_pairs) {
    // The success text and its values are ignored on failure, so callers can build them before the
    // result is looked at.
    if (!done) {
        app.set_status_with("Couldn't write {name}: {e}",
                            {{"name", std::move(shown)}, {"e", done.error().to_string()}});
        return;
    }
    app.set_status_with(success, success_pairs);
}

}  // namespace
}  // namespace folionix::ui

namespace folionix::ui::pickers {
namespace {

// Works on a fixed document id. When edits are still on their way, the retry calls this function
// with the same id, so the export stays with the document the command was given for, even if
// another tab is current by then.
void export_data_of(AppCore& app, std::uint64_t document, bool comments, bool form_data) {
    const engine::OpenDocument* doc =
        settled_document(app, document, [document, comments, form_data](AppCore& core) {
            export_data_of(core, document, comments, form_data);
        });
    if (doc == nullptr) return;
    jobs::DialogRequest request =
        files::export_data_request(comments, has_xfa_form(*doc), files::document_stem(doc->name));
    // The continuation keeps the id because `doc` may no longer be valid when the picker answers.
    const std::uint64_t id = doc->id;
    // No document is bound to this picker, unlike the import's: the id already says what to
    // export, so changing tabs meanwhile doesn't matter.
    launch_picker(app, std::move(request), std::nullopt,
                  [id, comments, form_data](AppCore& target, jobs::PickedPaths paths) {
                      if (const std::filesystem::path* path = jobs::first_path(paths))
                          files::write_exported_data(target, id, comments, form_data, *path);
                  });
}

// Makes the whole export before asking for a path. Edits made while the picker is open are
// therefore not in the file, whereas a data export reads the document after the answer.
void export_office_of(AppCore& app, std::uint64_t document, std::uint8_t kind) {
    const engine::OpenDocument* doc = settled_document(
        app, document, [document, kind](AppCore& core) { export_office_of(core, document, kind); });
    // An export carries the document's text out, so it has to pass the copy check before any text
    // is extracted.
    if (doc == nullptr || !copy_allowed(app, doc->id)) return;
    // The text comes as the text extraction reads it, so columns and side boxes keep their
    // reading order and words their spaces.
    engine::DocumentSnapshot snapshot = doc->snapshot();
    // Page sizes, page count and bytes come from one snapshot, so the text source describes a
    // single state of the document. It is lent to the export by pointer and only needed during
    // that call.
    engine::PageRenderSource text;
    text.page_sizes = snapshot.page_sizes;
    text.page_count = snapshot.page_count;
    text.context = std::make_shared<render::PdfContext>(render::mupdf::mupdf_engine(),
                                                        snapshot.bytes, doc->render_settings());
    // The result may be an error. It is not looked at here but travels with the continuation,
    // which shows it once a path is picked.
    auto bytes =
        engine::export_office_document(*doc, static_cast<engine::OfficeKind>(kind), &text);
    launch_picker(app, files::office_export_request(kind, files::document_stem(doc->name)),
                  std::nullopt,
                  [bytes = std::move(bytes)](AppCore& target, jobs::PickedPaths paths) {
                      const std::filesystem::path* path = jobs::first_path(paths);
                      // Cancelling is checked first, so it ends quietly even when the export had
                      // failed.
                      if (path == nullptr) return;
                      if (!bytes) target.set_status_error(bytes.error());
                      else files::write_office_export(target, *bytes, *path);
                  });
}

}  // namespace

void export_data(AppCore& app, bool comments, bool form_data) {
    // With neither kind asked for there is nothing to export, so no edits are settled and no
    // picker opens.
    if (!comments && !form_data) return;
    if (const std::optional<std::uint64_t> document = active_document(app))
        export_data_of(app, *document, comments, form_data);
}

// The import acts on whichever document is current when the answer arrives, not on an id, which is
// why the picker is bound to the document current now.
void import_data(AppCore& app) {
    std::optional<std::uint64_t> bound;
    if (app.active_tab && *app.active_tab < app.tabs.size())
        bound = app.tabs[*app.active_tab].document_id;
    launch_picker(app, files::import_data_request(), bound,
                  [](AppCore& target, jobs::PickedPaths paths) {
                      if (const std::filesystem::path* path = jobs::first_path(paths))
                          files::import_data_file(target, *path);
                  });
}

void pick_data_files_to_merge(AppCore& app) {
    launch_picker(app, files::merge_files_request(), std::nullopt,
                  [](AppCore& target, jobs::PickedPaths paths) {
                      files::read_data_files_to_merge(target, paths);
                  });
}

void save_spreadsheet(AppCore& app, std::vector<std::pair<std::string, cos::Bytes>> files) {
    // Counted before the move below, after which the size of `files` can't be relied on. The
    // number is only used in the final message.
    const std::size_t count = files.size();
    auto table = engine::merge_data_files(std::move(files));
    // A table that can't be built is reported at once, and the save picker doesn't open.
    if (!table) {
        app.set_status(table.error().to_string());
        return;
    }
    // The continuation owns the finished table, since this function returns before the user has
    // chosen a path.
    launch_picker(app, files::save_spreadsheet_request(), std::nullopt,
                  [table = std::move(*table), count](AppCore& target, jobs::PickedPaths paths) {
                      if (const std::filesystem::path* path = jobs::first_path(paths))
                          files::write_spreadsheet(target, table, count, *path);
                  });
}

void export_office(AppCore& app, std::uint8_t kind) {
    if (const std::optional<std::uint64_t> document = active_document(app))
        export_office_of(app, *document, kind);
}

void export_prepared_pdf(AppCore& app, std::vector<std::uint8_t> bytes, std::string_view stem) {
    // Shared: the continuation is moved between threads, the bytes need not be.
    auto held = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    launch_picker(app, files::pdf_export_request(stem), std::nullopt,
                  [held](AppCore& target, jobs::PickedPaths paths) {
                      // Cancelled: the bytes go without a word.
                      if (const std::filesystem::path* path = jobs::first_path(paths))
                          files::write_exported_pdf(target, *held, *path);
                  });
}

}  // namespace folionix::ui::pickers

namespace folionix::ui::files {

void write_exported_data(AppCore& app, std::uint64_t document, bool comments, bool fields,
                    const std::filesystem::path& path) {
    // Settles a second time, because the user may have edited the document while the picker was
    // open. The retry holds the path by value and writes there without asking again.
    if (commands::settle_document(app, document, [document, comments, fields, path](AppCore& core) {
            write_exported_data(core, document, comments, fields, path);
        }) != commands::Settled::Ready)
        return;
    // The format follows the name the user finally picked, so it can't be decided before the
    // picker answers.
    const auto format = engine::exchange::format_for_file_name(path.filename().string());
    auto bytes = app.engine.export_form_data(document, format, comments, fields);
    // On failure nothing has been written yet, so a file already at that path keeps its contents.
    if (!bytes) {
        app.set_status_error(bytes.error());
        return;
    }
    report_write(app, path.string(),
                 platform::write_file_atomic(path, std::span<const std::uint8_t>(*bytes)),
                 "Exported to {path}", {{"path", path.string()}});
}

void import_data_file(AppCore& app, const std::filesystem::path& path) {
    auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
    if (!bytes) {
        app.set_status_with("Couldn't read {name}: {e}",
                            {{"name", path.string()}, {"e", bytes.error().to_string()}});
        return;
    }
    const std::string file_name = path.filename().string();
    // A path ending in a separator has no file name: "/data/fields.fdf" gives "fields.fdf", while
    // "/data/" is shown whole.
    const std::string name = file_name.empty() ? path.string() : file_name;
    engine::EditOp op{engine::EditOp::ImportFormData{name, engine::share_bytes(std::move(*bytes))}};
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return;
    // Reads `active_tab` without a check, relying on the current document found above to mean that
    // a tab is active. The id is kept for the completion callback, which runs later.
    const std::uint64_t document = app.tabs[*app.active_tab].document_id;
    // Notes from earlier work stay in the same list, so this count marks where the import's own
    // begin. With 2 before and 5 after, the callback adds entries 2, 3 and 4.
    const std::size_t notes_before = doc->conversion_notes.size();
    // Reading the data and setting the fields grow with the file: a worker does them while the
    // window shows the import's card, with its Cancel.
    editing::apply_edit_off_frame(
        app, std::move(op), [name, document, notes_before](AppCore& core) {
            // The import's notes say which entries found no field; the line keeps them, or it would
            // claim every value had come in.
            std::string text = i18n::fill_placeholders(i18n::tr("Imported form data from {name}"),
                                                       {{"name", name}});
            // The document is looked up again because it may have closed while the worker ran; the
            // message then goes out without notes.
            if (const engine::OpenDocument* changed = core.engine.find(document))
                for (std::size_t i = notes_before; i < changed->conversion_notes.size(); ++i)
                    text += "; " + changed->conversion_notes[i];
            core.set_status(std::move(text), widgets::StatusKind::Information);
        });
}

// Reads every picked file before anything is merged. The files keep the order of the picked paths,
// each paired with its name.
void read_data_files_to_merge(AppCore& app, const jobs::PickedPaths& paths) {
    if (paths.empty()) return;
    std::vector<std::pair<std::string, cos::Bytes>> files;
    for (const std::filesystem::path& path : paths) {
        std::string name = path.filename().string();
        if (name.empty()) name = path.string();
        auto bytes = jobs::read_whole_file(path, jobs::kInterfaceReadLimit);
        if (!bytes) {
            // The files come from one picker, so the file name tells which one.
            app.set_status_with("Couldn't read {name}: {e}",
                                {{"name", name}, {"e", bytes.error().to_string()}});
            // One unreadable file ends the merge and drops those already read, so a table never
            // silently lacks one of the picked files.
            return;
        }
        files.emplace_back(std::move(name), std::move(*bytes));
    }
    // Follows directly in the same call: the first picker's answer leads to the second picker,
    // which asks where the table goes.
    pickers::save_spreadsheet(app, std::move(files));
}

void write_spreadsheet(AppCore& app, const std::string& table, std::size_t files,
                             const std::filesystem::path& path) {
    const auto done = platform::write_file_atomic(path, std::string_view(table));
    // One file has its own wording: 1 gives "Merged 1 file into", 3 gives "Merged 3 files into".
    if (files == 1)
        report_write(app, path.string(), done, "Merged 1 file into {path}",
                     {{"path", path.string()}});
    else
        report_write(app, path.string(), done, "Merged {n} files into {path}",
                     {{"n", std::to_string(files)}, {"path", path.string()}});
}

void write_office_export(AppCore& app, const std::vector<std::uint8_t>& bytes,
                         const std::filesystem::path& path) {
    const std::string file_name = path.filename().string();
    report_write(app, file_name.empty() ? path.string() : file_name,
                 platform::write_file_atomic(path, std::span<const std::uint8_t>(bytes)),
                 "Exported to {path}", {{"path", path.string()}});
}

void write_exported_pdf(AppCore& app, const std::vector<std::uint8_t>& bytes,
                        const std::filesystem::path& path) {
    report_write(app, path.string(),
                 platform::write_file_atomic(path, std::span<const std::uint8_t>(bytes)),
                 "Exported to {path}", {{"path", path.string()}});
}

// True means the id was recognised, not that anything was exported or imported: it is also
// returned when no document is open or the picker is later cancelled.
bool run_data_exchange_command(AppCore& app, std::string_view id) {
    // The position in this array is the kind passed on and later cast to the engine's office kind,
    // so the order must match that enum. Reordering the names would produce the wrong format.
    static constexpr std::array<std::string_view, 4> kOfficeCommands{"export.docx", "export.pptx",
                                                                     "export.html", "export.rtf"};
    if (const auto office = std::find(kOfficeCommands.begin(), kOfficeCommands.end(), id);
        office != kOfficeCommands.end()) {
        // For example, "export.html" is found at offset 2 and so runs as kind 2.
        pickers::export_office(app, static_cast<std::uint8_t>(office - kOfficeCommands.begin()));
    } else if (id == "comment.export") {
        pickers::export_data(app, true, false);
    } else if (id == "comment.import") {
        pickers::import_data(app);
    } else if (id == "form.export_data") {
        pickers::export_data(app, false, true);
    } else if (id == "form.import_data") {
        // Both import commands run the same function, so the command id has no influence on how
        // the chosen file is read.
        pickers::import_data(app);
    } else if (id == "form.merge_data") {
        pickers::pick_data_files_to_merge(app);
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::ui::files

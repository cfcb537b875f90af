#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "engine/document/document_facts.hpp"
#include "engine/session/engine.hpp"
#include "create/input_kind.hpp"
#include "engine/output/file_to_pdf.hpp"
#include "jobs/worker.hpp"
#include "organize/page_tree.hpp"
#include "ui/files/named_file.hpp"
#include "ui/files/insert_as_pages.hpp"
#include "ui/window/app.hpp"
#include "ui/window/page_view/bars/signature_import_view.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/files/combine_files.hpp"
#include "ui/window/files/dropped_files.hpp"
#include "ui/window/files/insert_support.hpp"
#include "ui/window/open/open_submit.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui {

namespace {

std::string dropped_name(const DroppedItem& item) {
    if (item.path) {
        std::string name = std::filesystem::path(*item.path).filename().string();
        if (!name.empty()) return name;
    }
    return "dropped.pdf";
}

// Whether the document may take inserted pages: loaded, and either not encrypted, opened with
// the owner password, or its permissions allow changing its contents or assembling its pages.
bool may_change(const engine::OpenDocument* doc) {
    return doc != nullptr && doc->loaded() && engine::can_assemble(*doc);
}

bool is_picture(std::string_view name, const cos::Bytes& bytes) {
    return create::detect_input_kind(name, bytes) == create::InputKind::Image;
}

// The document session and status line of the window, as the page insertion sees them.
class SessionInsertionHost final : public files::InsertionHost {
public:
    SessionInsertionHost(App& app, std::uint64_t document) : app_(app), document_(document) {}

    std::uint64_t page_count() override {
        const engine::OpenDocument* doc = app_.engine.find(document_);
        return doc ? doc->page_count() : 0;
    }

    // A picture goes to the insertion as it is, which makes its one page from it.
    engine::Result<engine::SharedBytes> to_pdf(std::string_view name,
                                               engine::SharedBytes bytes) override {
        if (is_picture(name, *bytes)) return bytes;
        auto pdf = engine::file_to_pdf(name, cos::make_buffer(cos::Bytes(*bytes)),
                                       app_.engine.clock);
        if (!pdf) return std::unexpected(std::move(pdf.error()));
        if (!pdf->converted) return bytes;
        return cos::shared_vector(pdf->bytes);
    }

    engine::Result<std::uint64_t> count_pages(std::string_view name,
                                              const engine::SharedBytes& pdf) override {
        if (is_picture(name, *pdf)) return 1;
        auto parsed = engine::open_pdf_bytes_named(name, cos::make_buffer(*pdf), std::nullopt);
        if (!parsed) return std::unexpected(parsed.error());
        auto pages = organize::collect_page_ids(*parsed);
        if (!pages) {
            return std::unexpected(
                engine::Error::wrapped(engine::Error::Kind::Organize, pages.error().to_string()));
        }
        return pages->size();
    }

    bool apply(const engine::EditOp& op) override { return apply_edit(app_, op); }

    void set_status_with(
        std::string_view message,
        const std::vector<std::pair<std::string, std::string>>& placeholders) override {
        app_.set_status_with(message, placeholders);
    }
    void set_status_error(const engine::Error& error) override { app_.set_status_error(error); }

private:
    App& app_;
    std::uint64_t document_;
};


// Reads the dropped files on a worker while the drop waits for its delay, so a slow disk or a
// large file never stalls the window. Without a window to wake, or without a thread, they are
// read when they are inserted.
void read_during_delay(App& app, PendingInsert& insert) {
    const bool on_disk = std::any_of(insert.files.begin(), insert.files.end(), [](const auto& f) {
        return std::holds_alternative<std::filesystem::path>(f.source);
    });
    if (!on_disk || app.sync_open || !app.wake) return;
    // Shared with the job, so the files survive a thread that could not start.
    auto batch = std::make_shared<std::vector<files::FileToInsert>>(std::move(insert.files));
    insert.files.clear();
    jobs::SharedSlot<std::vector<files::FileToInsert>> slot;
    auto started = jobs::start_worker(
        std::string("drop-reader"), [batch, slot, wake = app.wake]() mutable {
            files::read_sources(*batch);
            slot.store(std::move(*batch));
            wake();
        });
    if (started) {
        insert.reading = std::move(slot);
    } else {
        insert.files = std::move(*batch);
    }
}

// The files to insert once they are read; none while the reader is still at work.
std::optional<std::vector<files::FileToInsert>> take_read_files(PendingInsert& insert) {
    if (!insert.reading) return std::move(insert.files);
    return insert.reading->take();
}

// Where files let go at the pointer go among the thumbnails of the Pages panel drawn last
// frame: none when the pointer is elsewhere, the panel takes no pages or a page drag runs.
std::optional<std::uint64_t> thumbnail_drop_index(const App& app, std::uint64_t document,
                                                  const FrameInput& input) {
    const auto found = app.side_panels.pages.find(document);
    if (found == app.side_panels.pages.end()) return std::nullopt;
    const widgets::PagesPanelTab& panel = found->second;
    if (!panel.rect || panel.drag || !panel.rect->contains(input.pointer_x, input.pointer_y))
        return std::nullopt;
    return widgets::insertion_index(panel.rows, input.pointer_y);
}

// Whether files let go at the pointer land on the page area of the tab's normal view, as it was
// laid out last frame (its edges count as inside).
bool over_page_area(App& app, const settings::DocumentTab& tab, const FrameInput& input) {
    if (tab.organize) return false;
    const canvas::TabView* view = canvas::find_tab_view(app, tab.document_id);
    return view != nullptr && view->tab.view_rect.contains({input.pointer_x, input.pointer_y});
}

PendingInsert::Target drop_target(const settings::DocumentTab& tab, bool onto_thumbnails) {
    if (tab.organize) return PendingInsert::Target::PageGrid;
    return onto_thumbnails ? PendingInsert::Target::Thumbnails : PendingInsert::Target::PageArea;
}

}  // namespace

void insert_files_as_pages(App& app, std::vector<files::FileToInsert> files,
                           std::optional<std::uint64_t> index) {
    settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    SessionInsertionHost host(app, tab->document_id);
    files::insert_files_as_pages(host, tab, index, std::move(files));
}

void insert_picked_files(App& app, const std::vector<std::filesystem::path>& paths,
                         std::optional<std::uint64_t> index) {
    std::vector<files::FileToInsert> files;
    for (const std::filesystem::path& path : paths) {
        std::string name = files::picked_file_name(path);
        auto bytes = files::read_file_to_insert(path);
        if (!bytes) {
            app.set_status_with("Couldn't read {name}: {e}", {{"name", name}, {"e", bytes.error()}});
            return;
        }
        files.push_back({std::move(name), std::move(*bytes)});
    }
    if (!files.empty()) insert_files_as_pages(app, std::move(files), index);
}

void apply_pending_insert(App& app, FrameInput& input, WindowCommands& commands) {
    if (app.opening.pending_insert) {
        settings::DocumentTab* tab = app.current_tab();
        const PendingInsert& insert = *app.opening.pending_insert;
        const bool valid = !app.dialog.is_open() && tab != nullptr &&
                           tab->document_id == insert.document &&
                           may_change(app.engine.find(insert.document)) &&
                           (insert.target != PendingInsert::Target::PageGrid || tab->organize);
        if (!valid) {
            app.opening.pending_insert.reset();
            app.set_status_tr(
                "The document changed while you were choosing a file, so nothing was changed.");
        } else if (!insert.index && input.time < insert.not_before) {
            // No place was marked where the files were let go: the delay gives the view time to
            // mark one before they go to the default place. A marked place is used at once.
            commands.repaint = true;
        } else if (auto read = take_read_files(*app.opening.pending_insert); !read) {
            commands.repaint = true;  // the reader has not finished yet
        } else {
            PendingInsert taken = std::move(*app.opening.pending_insert);
            app.opening.pending_insert.reset();
            insert_files_as_pages(app, std::move(*read), taken.index);
        }
    }
    if (app.view() == ViewKind::Tab)
        app.combine.active = false;
}

namespace {

// Items dropped while the combine workspace shows join its list instead of opening: a folder
// with its subfolders, a file by its path, contents under the name they came with.
void add_dropped_to_combine(App& app, std::vector<DroppedItem> items) {
    std::vector<std::filesystem::path> files;
    std::vector<combine::AddInput> contents;
    for (DroppedItem& item : items) {
        if (item.path && !item.path->empty()) {
            const std::filesystem::path path(*item.path);
            std::error_code error;
            if (std::filesystem::symlink_status(path, error).type() ==
                std::filesystem::file_type::directory)
                files::add_scanned_folder(app, path, true);
            else
                files.push_back(path);
            continue;
        }
        if (!item.bytes) continue;
        combine::AddInput input;
        input.name = dropped_name(item);
        input.bytes = cos::make_buffer(std::move(*item.bytes));
        contents.push_back(std::move(input));
    }
    if (!files.empty()) files::add_picked_combine_files(app, files);
    if (!contents.empty()) files::add_combine_files(app, std::move(contents));
}

}  // namespace

void route_dropped_files(App& app, FrameInput& input, WindowCommands& commands) {
    settings::DocumentTab* tab = app.current_tab();
    const std::optional<std::uint64_t> onto_thumbnails =
        tab != nullptr ? thumbnail_drop_index(app, tab->document_id, input) : std::nullopt;
    for (auto& [document, panel] : app.side_panels.pages) panel.rect.reset();
    if (input.dropped.empty()) return;
    std::vector<DroppedItem> items = std::move(input.dropped);
    input.dropped.clear();
    // The signature editor takes the first file as its picture or photo; the rest are let go.
    if (fill_sign::signature_editor_takes_drops(app)) {
        fill_sign::take_dropped_signature_file(app, items.front().path,
                                               std::move(items.front().bytes));
        commands.repaint = true;
        return;
    }
    if (files::combine_showing(app)) {
        add_dropped_to_combine(app, std::move(items));
        commands.repaint = true;
        return;
    }
    const bool may_insert = tab != nullptr && !app.dialog.is_open() &&
                            may_change(app.engine.find(tab->document_id));
    if (may_insert && (tab->organize || onto_thumbnails || over_page_area(app, *tab, input))) {
        PendingInsert insert;
        insert.document = tab->document_id;
        insert.not_before = input.time + drop_insert_delay;
        insert.target = drop_target(*tab, onto_thumbnails.has_value());
        // Before the card the pointer was nearest to in the organise grid, or between the
        // thumbnails where the pointer let go; on the page area the view marks no place, so
        // the files go to the default place, after the selection, once the delay has passed.
        if (tab->organize) {
            if (const canvas::TabView* view = canvas::find_tab_view(app, tab->document_id))
                insert.index = view->tab.grid_drop_index;
        } else {
            insert.index = onto_thumbnails;
        }
        // Nothing is read in this frame: a worker or the insertion reads them, size first.
        for (DroppedItem& item : items) {
            files::FileToInsert file{dropped_name(item), {}};
            if (item.bytes) {
                file.source = std::move(*item.bytes);
            } else if (item.path) {
                file.source = std::filesystem::path(*item.path);
            } else {
                continue;
            }
            insert.files.push_back(std::move(file));
        }
        read_during_delay(app, insert);
        app.opening.pending_insert = std::move(insert);
        commands.repaint = true;
        return;
    }
    for (DroppedItem& item : items) {
        if (item.path && !item.path->empty()) {
            app.open_path(*item.path);
            continue;
        }
        if (!item.bytes) continue;
        app.shown_content = true;
        const std::string name = dropped_name(item);
        cos::SharedBuffer bytes = cos::make_buffer(std::move(*item.bytes));
        // Without a window to wake, an answer from the worker would wait for the next input.
        const bool at_once = app.sync_open || !window_repaint(app);
        std::expected<void, std::string> opened;
        if (at_once) {
            if (auto done = app.finish_open(name, std::move(bytes), true); !done)
                opened = std::unexpected(std::move(done.error()));
        } else {
            OpenRequest request;
            request.submission.name = name;
            request.submission.source = jobs::open_worker::FromBytes{std::move(bytes)};
            request.show_panel = true;
            if (auto queued = submit_open(app, std::move(request)); !queued)
                opened = std::unexpected(std::move(queued.error()));
        }
        if (!opened) {
            app.set_status_with("Couldn't open {name}: {e}", {{"name", name}, {"e", opened.error()}});
        }
    }
}

}  // namespace folionix::ui

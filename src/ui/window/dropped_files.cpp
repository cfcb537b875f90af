/*
 * Takes the files dropped on the window and either opens each as its own document or sets them
 * aside for the document being organized. route_dropped_files empties the frame's drop list and
 * makes that choice; the set-aside case is stored in app.pending_insert with an earliest time.
 * apply_pending_insert checks the stored insert against the current tab on later calls, then
 * waits, cancels it or uses it up. Both share may_change, so the target is tested at the drop and
 * again when the insert is due.
 */
#include <filesystem>
#include <fstream>

#include "ui/window/app.hpp"
#include "ui/window/frame_steps.hpp"
#include "ui/window/open_submit.hpp"

namespace folionix::ui {

namespace {

// A path ending in a separator has no file name: "/tmp/a.pdf" gives "a.pdf", while "/tmp/" falls
// through to the fixed name, as does an item with bytes only.
std::string dropped_name(const DroppedItem& item) {
    if (item.path) {
        std::string name = std::filesystem::path(*item.path).filename().string();
        if (!name.empty()) return name;
    }
    return "dropped.pdf";
}

// Whether the document may take inserted pages: loaded, and not protected against changes.
bool may_change(const engine::OpenDocument* doc) {
    return doc != nullptr && doc->loaded() && !doc->password.has_value();
}

}  // namespace

void apply_pending_insert(App& app, FrameInput& input, WindowCommands& commands) {
    if (app.pending_insert) {
        settings::DocumentTab* tab = app.current_document_tab();
        const PendingInsert& insert = *app.pending_insert;
        // Everything is tested anew because the user may have switched tabs, opened a dialog or
        // left organize mode during the delay. An insert with onto_page set does not need organize
        // mode.
        const bool valid = !app.dialog.is_open() && tab != nullptr &&
                           tab->document_id == insert.document &&
                           may_change(app.engine.find(insert.document)) &&
                           (insert.onto_page || tab->organize);
        if (!valid) {
            app.pending_insert.reset();
            app.set_status_tr(
                "The document changed while you were choosing a file, so nothing was changed.");
        } else if (input.time < insert.not_before) {
            // Asks for another frame, since without input nothing else here would bring the wait
            // to its end.
            commands.repaint = true;
        } else {
            // Inserting pages belongs to the page organisation; until it exists the files are
            // opened as documents of their own, so nothing dropped is lost.
            PendingInsert taken = std::move(*app.pending_insert);
            // Cleared before the files are opened, so a later call cannot handle the same insert
            // twice. From here on `insert` refers to nothing; only `taken` may be used.
            app.pending_insert.reset();
            for (auto& [name, bytes] : taken.files) {
                if (!bytes) continue;
                auto opened = app.finish_open(name, cos::make_buffer(std::move(*bytes)), false);
                if (!opened) {
                    app.set_status_with("Couldn't open {name}: {e}", {{"name", name}, {"e", opened.error()}});
                }
            }
        }
    }
    if (app.view() == ViewKind::Tab) app.combine_workspace = false;
}

void route_dropped_files(App& app, FrameInput& input, WindowCommands& commands) {
    if (input.dropped.empty()) return;
    std::vector<DroppedItem> items = std::move(input.dropped);
    // A moved-from vector has no guaranteed content; clearing it makes the empty check above hold
    // if the same input is routed again.
    input.dropped.clear();
    settings::DocumentTab* tab = app.current_document_tab();
    const bool onto_document = tab != nullptr && !app.dialog.is_open() &&
                               may_change(app.engine.find(tab->document_id)) && tab->organize;
    if (onto_document) {
        PendingInsert insert;
        insert.document = tab->document_id;
        insert.not_before = input.time + drop_insert_delay;
        insert.onto_page = false;
        for (DroppedItem& item : items) {
            const std::string name = dropped_name(item);
            // Bytes win over a path here, whereas the loop for separate documents below prefers a
            // non-empty path.
            if (item.bytes) {
                insert.files.emplace_back(name, std::move(*item.bytes));
                continue;
            }
            std::ifstream in(*item.path, std::ios::binary);
            if (!in) {
                app.set_status_with("Couldn't read {name}: {e}",
                                    {{"name", name}, {"e", std::strerror(errno)}});
                // An unreadable file is reported and left out; the others still go into the
                // insert.
                continue;
            }
            insert.files.emplace_back(name, std::vector<std::uint8_t>(
                                                (std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>()));
        }
        app.pending_insert = std::move(insert);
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
        // Starts out as success; either branch below only stores an error, so one message serves
        // both. For a queued open this covers just the failure to queue.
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

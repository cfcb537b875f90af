/*
 * Carries a file dialog from request to answer. launch_picker and save_bytes_as both go through
 * start_picker, the first with a key recorded for a document and the second with an empty one; it
 * starts the dialog and reports failures in the status line. Answers wait in a queue until
 * drain_picker_results passes them on with the app, so it has to be called regularly for a choice
 * to take effect.
 */
#include "ui/window/native/file_pickers.hpp"

#include "i18n/lookup.hpp"
#include "jobs/document_key.hpp"
#include "jobs/file_continuations.hpp"
#include "log/log.hpp"
#include "platform/atomic_writer.hpp"
#include "ui/files/file_names.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui {

namespace {

// Lets a plain function serve as a repaint target. Calling an empty std::function throws, so
// `wake` must hold something; wake_repaint returns null for an empty one instead of building this.
class WakeRepaint final : public jobs::RepaintTarget {
  public:
    explicit WakeRepaint(std::function<void()> wake) : wake_(std::move(wake)) {}
    void request_repaint() override { wake_(); }

  private:
    std::function<void()> wake_;
};

}  // namespace

jobs::RepaintHandle wake_repaint(std::function<void()> wake) {
    if (!wake)
        return nullptr;
    return std::make_shared<WakeRepaint>(std::move(wake));
}

// Returns null while no wake-up is installed and tries again on the next call; once made, the same
// handle is returned.
jobs::RepaintHandle window_repaint(AppCore& app) {
    // The window installs its wake-up after the state is built, so the handle is made on first
    // need and shared with the file dialogs.
    if (!app.dialogs.repaint && app.wake)
        app.dialogs.repaint = wake_repaint(app.wake);
    return app.dialogs.repaint;
}

// With no active tab, or an index past the end, the state stays at its defaults. A document the
// engine cannot find keeps its ID but gets no change count.
jobs::DocumentState shown_document_state(const AppCore& app) {
    jobs::DocumentState state;
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return state;
    const std::uint64_t id = app.tabs[*app.active_tab].document_id;
    state.active_document = id;
    if (const engine::OpenDocument* doc = app.engine.find(id)) {
        state.active_change_count = doc->change_counter;
    }
    return state;
}

// Records the named document, which need not be the one shown. With nullopt the key is recorded
// from a state without a document.
jobs::DocumentKey document_key_for(const AppCore& app, std::optional<std::uint64_t> document) {
    jobs::DocumentState state;
    state.active_document = document;
    if (const engine::OpenDocument* doc = document ? app.engine.find(*document) : nullptr) {
        state.active_change_count = doc->change_counter;
    }
    return jobs::record_document_key(state);
}

// True means only that a dialog was started, not that a file was chosen; the continuation is for
// the answer. Each false comes with a status message, except the final return, which no listed
// result reaches.
bool start_picker(AppCore& app, jobs::DialogRequest request, jobs::DocumentKey key,
                  PickerContinuation continuation) {
    if (!app.dialogs.picker) {
        log::warn("folionix", "no file picker is set up for \"{}\"", request.title);
        app.set_status_tr(jobs::kPickerStartFailedMessage);
        return false;
    }
    // The dialog's thread wakes the window once its answer is queued, so the handle must exist
    // before the thread takes its copy of the services.
    window_repaint(app);
    switch (
        jobs::start_file_dialog(app.dialogs, std::move(request), key, std::move(continuation))) {
        case jobs::DialogStart::Started:
            return true;
        case jobs::DialogStart::Busy:
            app.set_status_tr(jobs::kPickerBusyMessage);
            return false;
        case jobs::DialogStart::StartFailed:
            app.set_status_tr(jobs::kPickerStartFailedMessage);
            return false;
    }
    return false;
}

void save_bytes_as(AppCore& app, std::vector<jobs::OutputFile> files, std::string title) {
    // All names are checked before the dialog opens, so one bad name among several stops the whole
    // save and no folder is asked for.
    for (const jobs::OutputFile& file : files) {
        if (!files::is_plain_file_name(file.name)) {
            app.set_status_with("Couldn't write {name}: {e}",
                                {{"name", file.name},
                                 {"e", std::string(i18n::tr("the name is not a plain file name"))}});
            return;
        }
    }
    jobs::DialogRequest request;
    request.kind = jobs::DialogKind::Folder;
    request.title = std::move(title);
    // The result can be ignored because start_picker has already put a failure in the status line.
    start_picker(app, std::move(request), jobs::DocumentKey{},
                 jobs::files_folder_continuation<AppCore>(
                     std::move(files),
                     [](AppCore& target, std::string message) { target.set_status(std::move(message)); }));
}

bool launch_picker(AppCore& app, jobs::DialogRequest request, std::optional<std::uint64_t> document,
                   PickerContinuation continuation) {
    return start_picker(app, std::move(request), document_key_for(app, document),
                        std::move(continuation));
}

void drain_picker_results(AppCore& app) {
    // An open started by an earlier answer is waited for: its reply comes sooner with a frame.
    const auto before_each = [&app] {
        if (!app.opening.pending_opens.empty()) jobs::request_repaint(window_repaint(app));
    };
    // The document state is passed as a function, so it can be read when an answer is handled,
    // after earlier answers may have changed the active tab.
    jobs::drain_results(
        *app.dialogs.queue, app, app.dialogs.busy, [&app] { return shown_document_state(app); },
        before_each, [&app](std::string_view message, std::string_view m) {
            app.set_status_with(message, {{"m", std::string(m)}});
        });
}

}  // namespace folionix::ui

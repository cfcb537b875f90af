#include <unistd.h>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "jobs/worker.hpp"
#include "i18n/placeholders.hpp"
#include "settings/recovery_session.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/print/print_job.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/frame/frame_steps.hpp"

namespace folionix::ui {
namespace {

constexpr double report_poll_seconds = 0.1;
// While print jobs run (their progress card) or a printer list waits for the Printer box to
// close, the frame comes again this often without waiting for input.
constexpr double print_poll_seconds = 0.1;

// The typing of each document's open paragraph, which the autosave writes into the document's
// snapshot (never into the document): a crash then loses no typed text. A paragraph whose commit
// is still being made on a worker is typing too: the document holds none of it until the commit
// is in, and the page no longer shows it open.
settings::recovery::OpenParagraphs open_paragraphs(const AppCore& app) {
    settings::recovery::OpenParagraphs open;
    for (const auto& [id, view] : app.tab_views) {
        if (!view) continue;
        if (const engine::EditOp* running = editing::running_edit_op(app, id)) {
            if (const auto* edit = std::get_if<engine::EditOp::EditParagraph>(&running->data))
                open.emplace(id, *edit);
            continue;
        }
        // A change of selected characters on its way to the document would be applied twice.
        if (!view->text_edit || view->text_edit->applying)
            continue;
        std::optional<engine::EditOp> op = canvas::paragraph_commit(*view->text_edit);
        if (auto* edit = op ? std::get_if<engine::EditOp::EditParagraph>(&op->data) : nullptr)
            open.emplace(id, std::move(*edit));
    }
    return open;
}

// How soon the frame looks again for an autosave pass's outcome while a worker writes it.
constexpr double autosave_poll_seconds = 0.5;

// The autosave pass: the snapshots are made and written on a worker, from copies it owns (the
// typing set into a clone of the document grows with the paragraph, the files with the
// document); without a window, in batch runs and tests, at once.
void start_autosave(App& app) {
    const auto now = static_cast<std::uint64_t>(app.engine.now_seconds());
    const auto pid = static_cast<std::uint64_t>(::getpid());
    if (!app.run_waiting) {
        settings::recovery::autosave_session(*app.recovery, app.engine, now, pid, open_paragraphs(app));
        return;
    }
    std::shared_ptr<settings::recovery::AutosavePass> pass = settings::recovery::begin_autosave(
        *app.recovery, app.engine, now, pid, open_paragraphs(app));
    if (!pass) return;
    auto started = jobs::start_worker("folionix-autosave", [pass, wake = app.wake] {
        settings::recovery::write_autosave(*pass);
        if (wake) wake();
    });
    if (!started) {
        settings::recovery::write_autosave(*pass);
        settings::recovery::end_autosave(*app.recovery, app.engine);
    }
}

}  // namespace

void run_periodic_tasks(App& app, FrameInput& input, WindowCommands& commands) {
    files::sync_file_watch(app);
    if (app.recovery) {
        settings::recovery::end_autosave(*app.recovery, app.engine);
        if (input.time - app.last_autosave >= autosave_interval &&
            !settings::recovery::autosave_running(*app.recovery)) {
            app.last_autosave = input.time;
            start_autosave(app);
        }
        if (settings::recovery::autosave_running(*app.recovery))
            commands.request_repaint_after(autosave_poll_seconds);
        // Frames run only on input: without this wake-up an idle window would never snapshot
        // the changes made in its last minute.
        if (app.any_unsaved_changes()) {
            commands.request_repaint_after(
                std::max(0.0, app.last_autosave + autosave_interval - input.time));
        }
    }
    // A large document's report is read on a thread: what shows it (badges, the attachments)
    // is drawn again once it is there.
    if (const engine::OpenDocument* doc = app.current_document(); doc && doc->report_under_way())
        commands.request_repaint_after(report_poll_seconds);
    if (app.unsaved_notifier && *app.unsaved_notifier) {
        (*app.unsaved_notifier)(app.any_unsaved_changes());
    }
}

void poll_update_check(App& app) {
    updates::poll_update_state(app.prompts.update_check);
}

void poll_printing(App& app, WindowCommands& commands) {
    // A list held back while the open Printer box showed other rows is taken once it closes.
    if (printing::take_printer_list(app.printing))
        commands.request_repaint_after(print_poll_seconds);
    // The chosen printer's own settings are read on a thread; the dialog lists them once there.
    printing::follow_driver_settings(app.printing, app.dialogs.repaint);
    printing::follow_printer_preferences(app.printing, app.dialogs.repaint);
    std::vector<print_ui::PrintOutcome> outcomes;
    std::erase_if(app.printing.print_jobs,
                  [&](print_ui::PrintJob& job) { return !print_ui::poll_print_job(job, outcomes); });
    print_ui::show_print_progress(app);
    // The card's bar moves while a print job runs.
    if (!app.printing.print_jobs.empty())
        commands.request_repaint_after(print_poll_seconds);
    for (const print_ui::PrintOutcome& outcome : outcomes) {
        if (!outcome.sent) {
            app.set_job_summary(outcome.text);
        } else if (!outcome.text.empty()) {
            app.set_job_summary_with("Sent to {printer}: {msg}",
                                     {{"printer", outcome.printer}, {"msg", outcome.text}});
        } else {
            app.set_job_summary_with("Sent to {printer}", {{"printer", outcome.printer}});
        }
    }
}

void poll_export(App& app, WindowCommands& commands) {
    if (!app.exports.job)
        return;
    commands.request_repaint_after(0.2);
    std::optional<std::string> finished;
    std::uint64_t done = 0, total = 0;
    bool running = false;
    {
        std::lock_guard lock(app.exports.job->mutex);
        finished = app.exports.job->result;
        done = app.exports.job->done;
        total = app.exports.job->total;
        running = app.exports.job->running;
        // The worker holds the other handle until its body is over, and finishes the record
        // before it lets go. Alone with a record still running, the body ended abnormally (it
        // threw): without an end its progress line would stay until another export took the
        // slot. Read under the lock, so a finish stored before it is seen.
        if (!finished && running && app.exports.job.use_count() == 1)
            finished = i18n::fill_placeholders(
                i18n::tr("{msg} to {dir}"),
                {{"msg", i18n::fill_placeholders(i18n::tr("Export stopped: {e}"),
                                                 {{"e", "the export stopped unexpectedly"}})},
                 {"dir", app.exports.job->folder_label}});
    }
    if (finished) {
        app.exports.job.reset();
        app.set_job_summary(std::move(*finished));
    } else if (running && total > 1) {
        app.show_job_progress(
            i18n::fill_placeholders(i18n::tr("Exporting… {d} of {t}"),
                                    {{"d", fmt::to_string(done)}, {"t", fmt::to_string(total)}}));
    }
}

}  // namespace folionix::ui

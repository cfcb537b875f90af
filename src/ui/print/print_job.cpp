/*
 * Runs printing, printer listing, driver settings and printer preferences on worker threads and
 * brings their results back over channels. A worker sends its message first and asks for a repaint
 * afterwards, so the frame that follows can find it; the polling functions use try_recv and never
 * wait. For the listing, settings and preferences, a receiver held in State marks work under way
 * and keeps a second thread from starting. prepare_print_dialog resets what an opening must ask
 * for again, and the take and follow functions then carry the answers into State.
 */
#include "ui/print/print_job.hpp"

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "platform/atomic_writer.hpp"
#include "print/print_document.hpp"
#include "tolvo/print/driver_settings.hpp"
#include "tolvo/print/printers.hpp"
#include "ui/jobs/print_progress.hpp"
#include "ui/print/print_state.hpp"
#include "platform/worker_registry.hpp"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>

namespace folionix::ui::print_ui {

// Adapts the print subsystem to PrintOperation: its typed error becomes text here, so the worker
// and the frame handle only strings.
PrintOperation print_document_operation() {
    return [](const std::vector<std::uint8_t>& bytes, const tolvo_print::PrintOptions& options,
              const tolvo_print::ProgressCallback& progress)
               -> std::expected<std::string, std::string> {
        auto sent = print::print_document(bytes, options, progress);
        if (!sent)
            return std::unexpected(sent.error().to_string());
        return std::move(*sent);
    };
}

// Runs on the job's thread for each sheet sent: the count goes to the interface thread, which
// is asked to draw it.
tolvo_print::ProgressCallback job_progress_callback(jobs::Sender<PrintJobEvent>& events,
                                                    const jobs::RepaintHandle& repaint) {
    // Both captures are references, so the callback must not outlive them. print_job_worker passes
    // its own parameters, which last until after the print call has returned.
    return [&events, &repaint](tolvo_print::Progress progress) {
        print_progress(events, repaint, progress.done, progress.total);
    };
}

// The sender is taken by value and goes away with the worker; that is how poll_print_job can tell
// a thread that ended without a final message.
void print_job_worker(jobs::Sender<PrintJobEvent> events, const PrintOperation& print,
                      std::vector<std::uint8_t> bytes, tolvo_print::PrintOptions options,
                      jobs::RepaintHandle repaint) {
    auto result = print(bytes, options, job_progress_callback(events, repaint));
    events.send(result ? PrintJobEvent::done(std::move(*result))
                       : PrintJobEvent::failed(std::move(result.error())));
    jobs::request_repaint(repaint);
}

SendingProgress sending_progress(const PrintJob& job) {
    // A total of 0 is treated like no count at all, which also keeps the division below from
    // dividing by zero.
    if (!job.progress || job.progress->second == 0)
        return {
            i18n::fill_placeholders(i18n::tr("Sending to {printer}…"), {{"printer", job.printer}}),
            0};
    // With 2 of 5 sheets sent the text names sheet 3 and the fraction is 0.4; with 5 of 5 it stays
    // at sheet 5 and the fraction is 1.
    const auto [sent, sheets] = *job.progress;
    // A count at the top of its range stays there rather than wrapping to sheet 0.
    const std::uint64_t shown = std::min(sent == UINT64_MAX ? sent : sent + 1, sheets);
    return {i18n::fill_placeholders(i18n::tr("Sending sheet {s} of {n} to {printer}…"),
                                    {{"s", std::to_string(shown)},
                                     {"n", std::to_string(sheets)},
                                     {"printer", job.printer}}),
            static_cast<float>(static_cast<double>(std::min(sent, sheets)) /
                               static_cast<double>(sheets))};
}

// Drains all waiting messages in one call, so only the newest progress is kept. Once it returns
// false the job has its outcome and should be dropped: another poll could append a second one.
bool poll_print_job(PrintJob& job, std::vector<PrintOutcome>& outcomes) {
    while (true) {
        auto got = job.events.try_recv();
        if (!got) {
            if (got.error() == jobs::RecvError::Empty)
                return true;
            outcomes.push_back({job.printer, false, "the print job stopped unexpectedly"});
            return false;
        }
        switch (got->kind) {
            case PrintJobEvent::Kind::Progress:
                job.progress = std::pair{got->sheet, got->sheets};
                continue;
            case PrintJobEvent::Kind::Done:
                outcomes.push_back({job.printer, true, std::move(got->text)});
                return false;
            case PrintJobEvent::Kind::Failed:
                outcomes.push_back({job.printer, false, std::move(got->text)});
                return false;
        }
    }
}

void printer_list_worker(const std::function<std::vector<Printer>()>& provider,
                         jobs::Sender<std::vector<Printer>> list, jobs::RepaintHandle repaint) {
    // Without a provider an empty list is still sent, so the receiving side gets an answer and
    // stops loading.
    list.send(provider ? provider() : std::vector<Printer>{});
    jobs::request_repaint(repaint);
}

std::vector<Printer> system_printers() {
    std::vector<Printer> printers;
    // Only a definite No marks a printer as not taking two-sided; the other answers count as
    // taking it.
    for (const tolvo_print::PrinterInfo& info : tolvo_print::list_printers())
        printers.push_back(
            {info.name, info.is_default, info.two_sided != tolvo_print::TwoSided::No});
    return printers;
}

std::vector<tolvo_print::DriverSetting> system_driver_settings(const std::string& printer) {
    return tolvo_print::driver_settings(printer);
}

// The endings are stripped in a fixed order: "a.PDF.pdf" becomes "a (print).pdf", while
// "a.pdf.PDF" loses only its last ending and becomes "a.pdf (print).pdf". Mixed case such as
// ".Pdf" is kept.
std::string print_ready_file_name(std::string_view document_name) {
    std::string_view stem = document_name;
    for (std::string_view ending : {".pdf", ".PDF"})
        while (stem.ends_with(ending))
            stem.remove_suffix(ending.size());
    return std::string(stem) + " (print).pdf";
}

// The text matches the flag: on failure it carries the writer's own error, on success the path.
std::pair<bool, std::string> save_print_ready_pdf(const std::vector<std::uint8_t>& bytes,
                                                  const std::string& path) {
    auto written = platform::write_file_atomic(path, bytes);
    if (!written) {
        const std::string error = written.error().to_string();
        return {false, i18n::fill_placeholders(i18n::tr("Could not save: {e}"), {{"e", error}})};
    }
    return {true, i18n::fill_placeholders(i18n::tr("Saved the print-ready PDF to {path}"),
                                          {{"path", path}})};
}

}  // namespace folionix::ui::print_ui

namespace folionix::ui::printing {

// Does nothing while an earlier listing is unanswered, so reopening the dialog quickly does not
// pile up threads.
void start_printer_list(State& state, const jobs::RepaintHandle& repaint) {
    if (!state.printer_list_provider || state.printer_list_rx)
        return;
    auto [sender, receiver] = jobs::make_channel<std::vector<Printer>>();
    try {
        // The detached thread works on its own copies of the provider and the repaint handle and
        // never touches State. The lambda is mutable because the sender is moved out of it.
        std::thread(platform::counted_worker(
                        [list = state.printer_list_provider, sender = std::move(sender), repaint]() mutable {
                            print_ui::printer_list_worker(list, std::move(sender), repaint);
                        }))
            .detach();
    } catch (const std::system_error&) {
        return;  // the dialog lists no printers rather than keep a listing nobody runs
    }
    // Stored only once the thread has started; after a failed start no receiver is left behind,
    // and the next opening can try again.
    state.printer_list_rx = std::move(receiver);
    state.printers_loading = true;
}

// True when the shown rows keep their places, judged by name alone: A, B may become A, B, C, but
// not B, A or just A. The size test comes first because std::equal would otherwise read past the
// end of the arrived list.
bool keeps_printer_rows(const std::vector<Printer>& shown, const std::vector<Printer>& arrived) {
    return shown.size() <= arrived.size() &&
           std::equal(shown.begin(), shown.end(), arrived.begin(),
                      [](const Printer& a, const Printer& b) { return a.name == b.name; });
}

// Returns true while an arrived list is held back because the printer box is open. The open flag
// is consumed by each call, so it has to be set again for every frame in which the box is open.
bool take_printer_list(State& state) {
    const bool box_open = std::exchange(state.printer_box_open, false);
    if (state.printer_list_rx) {
        auto got = state.printer_list_rx->try_recv();
        if (got || got.error() == jobs::RecvError::Disconnected) {
            // A worker that went away leaves the list as it was.
            state.waiting_list = got ? std::move(*got) : state.printers;
            state.printer_list_rx.reset();
        }
    }
    if (!state.waiting_list)
        return false;
    // The list stays in waiting_list, and a later call takes it once the box is closed. A list
    // that only adds rows at the end goes in at once.
    if (box_open && !keeps_printer_rows(state.printers, *state.waiting_list))
        return true;
    std::vector<Printer> list = std::move(*state.waiting_list);
    state.waiting_list.reset();
    // Until a printer has been chosen, the default is selected, or the first one when none is
    // marked. An empty list leaves the dialog's printer as it was.
    if (!state.printer_chosen && !list.empty()) {
        auto def =
            std::find_if(list.begin(), list.end(), [](const Printer& p) { return p.is_default; });
        state.dialog.printer = def != list.end() ? def->name : list.front().name;
    }
    state.printers = std::move(list);
    state.printers_loading = false;
    return false;
}

// Reads one printer at a time. If the choice changes during a read, the old answer is stored
// first, and the comparison further down then starts a read for the new printer in the same call.
void follow_driver_settings(State& state, const jobs::RepaintHandle& repaint) {
    if (state.driver_settings_rx) {
        auto got = state.driver_settings_rx->try_recv();
        if (!got && got.error() == jobs::RecvError::Empty)
            return;  // still reading
        state.driver_settings_rx.reset();
        if (got) {
            state.driver_settings = std::move(got->settings);
            state.driver_printer = std::move(got->printer);
            // Options belong to one printer's driver, so they are dropped when the settings of
            // another arrive. Reading the same printer again keeps them.
            if (state.dialog.options_printer != state.driver_printer) {
                state.dialog.printer_options.clear();
                state.dialog.options_printer = state.driver_printer;
            }
        }
    }
    if (!state.driver_reader || state.dialog.printer.empty() || state.dialog.printer == state.driver_printer)
        return;
    auto [sender, receiver] = jobs::make_channel<DriverSettingsRead>();
    try {
        std::thread(platform::counted_worker(
                        [reader = state.driver_reader, printer = state.dialog.printer,
                         sender = std::move(sender), repaint]() mutable {
                            sender.send(DriverSettingsRead{printer, reader(printer)});
                            jobs::request_repaint(repaint);
                        }))
            .detach();
    } catch (const std::system_error&) {
        // No thread: the dialog shows no driver settings for this printer.
        state.driver_settings.clear();
        // Marks the printer as read although nothing was, so that the next frame does not try to
        // start a thread again.
        state.driver_printer = state.dialog.printer;
        return;
    }
    state.driver_settings_rx = std::move(receiver);
}

// A request made while an earlier one is unanswered waits in preferences_asked and is taken up
// after the answer.
void follow_printer_preferences(State& state, const jobs::RepaintHandle& repaint) {
    if (state.preferences_rx) {
        auto got = state.preferences_rx->try_recv();
        if (!got && got.error() == jobs::RecvError::Empty)
            return;  // still asking
        state.preferences_rx.reset();
        if (got) {
            // A successful answer carries no error, so it also clears the message of an earlier
            // failure.
            state.dialog.preferences_error = std::move(got->error);
            state.dialog.preferences_printer = std::move(got->printer);
        }
    }
    if (state.preferences_asked.empty())
        return;
    auto [sender, receiver] = jobs::make_channel<PreferencesAnswer>();
    // Emptying the request here makes it run once. The thread gets a copy of the name, since the
    // catch block still needs it if the thread cannot start.
    std::string printer = std::exchange(state.preferences_asked, {});
    try {
        std::thread(platform::counted_worker([printer, sender = std::move(sender),
                                              repaint]() mutable {
            auto opened = print::open_printer_preferences(printer);
            sender.send(PreferencesAnswer{
                printer, opened ? std::nullopt
                                : std::optional(opened.error().localized(i18n::tr))});
            jobs::request_repaint(repaint);
        })).detach();
    } catch (const std::system_error&) {
        state.dialog.preferences_error = i18n::tr("the printer's preferences could not be opened");
        state.dialog.preferences_printer = std::move(printer);
        return;
    }
    state.preferences_rx = std::move(receiver);
}

void prepare_print_dialog(State& state, const settings::DocumentTab* tab, settings::Units units,
                          const jobs::RepaintHandle& repaint) {
    if (tab != nullptr) {
        std::vector<std::uint64_t> selected(tab->selection.begin(), tab->selection.end());
        // The cast relies on both unit enums listing their values in the same order; a change to
        // one must be made in the other.
        print_ui::refresh_for_opening(state.dialog, std::move(selected), tab->current_page,
                                      static_cast<print_ui::LengthUnit>(units));
    }
    // Each opening starts on the default printer again, once the fresh list names it; the
    // printer chosen at the last opening is not kept.
    state.printer_chosen = false;
    // A driver changed since the last opening is read again; the settings held stay on show
    // until then.
    state.driver_printer.clear();
    // If a listing from an earlier opening is still under way, no new one starts and its result
    // serves this opening.
    start_printer_list(state, repaint);
}

}  // namespace folionix::ui::printing

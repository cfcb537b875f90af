#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobs/channel.hpp"
#include "jobs/repaint.hpp"
#include "tolvo/print/print_options.hpp"

namespace folionix::ui {

struct Printer {
    std::string name;
    bool is_default = false;
    bool takes_two_sided = true;  // a two-sided choice sent with the job is honoured
    bool operator==(const Printer&) const = default;
};

}  // namespace folionix::ui

// The print jobs' threads and what the frame collects from them.
namespace folionix::ui::print_ui {

// What a job's thread says: the sheet being sent (from 0) of how many, or the end of the job
// with the spooler's note or the reason it failed.
struct PrintJobEvent {
    enum class Kind : std::uint8_t { Progress, Done, Failed };
    Kind kind = Kind::Progress;
    std::uint64_t sheet = 0;
    std::uint64_t sheets = 0;
    std::string text;

    static PrintJobEvent progress(std::uint64_t sheet, std::uint64_t sheets) {
        return {Kind::Progress, sheet, sheets, {}};
    }
    static PrintJobEvent done(std::string note) { return {Kind::Done, 0, 0, std::move(note)}; }
    static PrintJobEvent failed(std::string reason) {
        return {Kind::Failed, 0, 0, std::move(reason)};
    }
    bool operator==(const PrintJobEvent&) const = default;
};

// One running job as the frame holds it.
struct PrintJob {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> progress;  // sheet, sheets
    jobs::Receiver<PrintJobEvent> events;
    std::string printer;
};

// One finished job: its printer and the note it was sent with, or why it failed.
struct PrintOutcome {
    std::string printer;
    bool sent = false;
    std::string text;
    bool operator==(const PrintOutcome&) const = default;
};

// The print operation a job runs: document bytes, the job's settings and the progress callback
// to the spooler's note or the failure's text.
using PrintOperation = std::function<std::expected<std::string, std::string>(
    const std::vector<std::uint8_t>&, const tolvo_print::PrintOptions&,
    const tolvo_print::ProgressCallback&)>;

// The print subsystem's operation (print::print_document).
PrintOperation print_document_operation();

// A job's thread: prints, posting each progress and then the final message on the channel, and
// asks for a frame after each. A channel nobody reads any more takes nothing; the job goes on.
void print_job_worker(jobs::Sender<PrintJobEvent> events, const PrintOperation& print,
                      std::vector<std::uint8_t> bytes, tolvo_print::PrintOptions options,
                      jobs::RepaintHandle repaint);

// Takes what the job's thread sent; false once the job finished, its outcome appended (a
// thread gone without a final message stopped unexpectedly).
bool poll_print_job(PrintJob& job, std::vector<PrintOutcome>& outcomes);

// What a running job's progress card shows: "Sending sheet {s} of {n} to {printer}…" once the
// spooler counted its sheets (the sheet after those sent, at most the last one) with the share
// sent, else "Sending to {printer}…" at 0; translated.
struct SendingProgress {
    std::string text;
    float fraction = 0;
    bool operator==(const SendingProgress&) const = default;
};
SendingProgress sending_progress(const PrintJob& job);

// Lists the printers once and posts the list.
void printer_list_worker(const std::function<std::vector<Printer>()>& provider,
                         jobs::Sender<std::vector<Printer>> list, jobs::RepaintHandle repaint);

// The printers as the print subsystem lists them.
std::vector<Printer> system_printers();

// A printer's own driver settings as the print server describes them (asks the server).
std::vector<tolvo_print::DriverSetting> system_driver_settings(const std::string& printer);

// The name the save picker suggests for a document's print-ready PDF: the name without its
// trailing ".pdf" endings, then without its trailing ".PDF" ones, and " (print).pdf", so the
// sheets are never offered the document's own file.
std::string print_ready_file_name(std::string_view document_name);

// Writes the print-ready PDF to the path; gives whether it was written and the status text
// ("Saved the print-ready PDF to {path}" or "Could not save: {e}"), translated.
std::pair<bool, std::string> save_print_ready_pdf(const std::vector<std::uint8_t>& bytes,
                                                  const std::string& path);

}  // namespace folionix::ui::print_ui

/*
 * Takes the job's paper size from the first page's box, settles the printer, then splits the work
 * between two threads: a worker runs spool() while the calling thread drains a one-slot channel.
 * The two share that channel and the optional outcome; closing the channel ends the caller's loop,
 * and the join after it makes the outcome ready to read. The folder is made only after the PDF and
 * the printer have passed their checks, so a job refused by them leaves nothing on disk.
 */
#include "tolvo/print/run_print_job.hpp"

#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "tolvo/print/cups_dests.hpp"
#include "tolvo/print/ready_pdf.hpp"
#include "tolvo/print/sheet_fit.hpp"
#include "tolvo/print/spool.hpp"
#include "tolvo/print/spool_file_name.hpp"

namespace folionix::tolvo_print {

namespace {

// Progress from the spooler's thread to the caller's, one report at a time: the spooler waits
// until the caller took the last one.
class ProgressChannel {
  public:
    void send(Progress progress) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return !slot_ || closed_receiver_; });
        if (closed_receiver_)
            return;
        slot_ = progress;
        ready_.notify_one();
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }
    std::optional<Progress> receive() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return slot_ || closed_; });
        // An empty slot here means the channel is closed. With a report waiting and the channel
        // closed, the report comes out first and the next call gives nullopt.
        if (!slot_)
            return std::nullopt;
        const Progress progress = *slot_;
        slot_.reset();
        room_.notify_one();
        return progress;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable room_;
    std::optional<Progress> slot_;
    bool closed_ = false;
    bool closed_receiver_ = false;
};

// The job's private folder, removed with everything in it at the end of the job.
struct TemporaryFolder {
    // One object owns the folder: a copy would delete it as well at its own end.
    std::filesystem::path path;
    ~TemporaryFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

Result<std::string> run_print_job(std::span<const std::uint8_t> pdf, const PrintOptions& options,
                                  const ProgressCallback& progress) {
    auto ready = read_ready_pdf(pdf);
    if (!ready)
        return std::unexpected(ready.error());
    if (ready->pages.empty())
        return std::unexpected(SpoolError{"the print-ready PDF has no pages"});
    // The first page sets the paper for the whole job, measured as it is shown: a 612 x 792 box
    // with rotate 90 gives 792 x 612 paper, and so a landscape job.
    const ReadyPage& first = ready->pages.front();
    const bool sideways = first.rotate == 90 || first.rotate == 270;
    const double box_width = first.page_box.x1 - first.page_box.x0;
    const double box_height = first.page_box.y1 - first.page_box.y0;
    const double paper_width = sideways ? box_height : box_width;
    const double paper_height = sideways ? box_width : box_height;
    // Without fitting, sheets of mixed sizes are refused here, before CUPS is asked anything. The
    // plan itself is dropped; spool() makes its own.
    if (!options.fit_to_paper) {
        auto check = plan_sheet_fits(ready->pages, paper_width, paper_height, false, 0);
        if (!check)
            return std::unexpected(check.error());
    }

    const CupsDests dests;
    if (!dests.listed())
        return std::unexpected(SpoolError{last_error_text()});
    // An empty printer name counts as no choice and falls back to the default.
    const std::optional<std::string> name =
        options.printer && !options.printer->empty() ? options.printer : dests.default_name();
    if (!name)
        return std::unexpected(SpoolError{"there is no default printer; choose a printer"});
    if (!dests.find(*name))
        return std::unexpected(SpoolError{fmt::format(
            "the printer is not available: {} (reopen Print to refresh the list)", *name)});

    // TMPDIR naming no folder is a folder that cannot be made, not an exception.
    std::error_code no_folder;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(no_folder);
    if (no_folder)
        return std::unexpected(write_failed(os_error_text(no_folder.value())));
    // mkdtemp writes the name it chose over the six X's, so the pattern has to be a writable
    // string and holds the real path afterwards.
    std::string pattern = (temporary / "tolvo-print-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return std::unexpected(write_failed(os_error_text(errno)));
    const TemporaryFolder folder{pattern};

    const PrintJob job{*name,        folder.path / spool_file_name(options.title),
                       options,      *ready,
                       pdf,          paper_width,
                       paper_height, paper_width > paper_height + 0.5};
    ProgressChannel channel;
    // Empty until spool() returns, so a worker that ended by an exception can be told from one
    // that gave an error.
    std::optional<Result<void>> outcome;
    std::thread worker;
    try {
        worker = std::thread([&] {
            ::pthread_setname_np(::pthread_self(), "print job");
            try {
                outcome = spool(job, [&](Progress p) { channel.send(p); });
            } catch (...) {
                // Left empty: the job stopped without an answer.
            }
            // Runs after an exception too; without it the caller's receive() would wait forever.
            channel.close();
        });
    } catch (const std::system_error& error) {
        // No thread was started, so there is nothing to join.
        return std::unexpected(SpoolError{
            fmt::format("the print job could not be started: {}",
                        os_error_text(error.code().value()))});
    }
    // Reports are taken even when there is no callback, because the worker's next send() waits for
    // the slot to be emptied.
    while (const auto report = channel.receive())
        if (progress)
            progress(*report);
    // The outcome may be read only after this, and the worker must end before the job, channel and
    // folder it uses are destroyed.
    worker.join();
    if (!outcome)
        return std::unexpected(SpoolError{
            "the print job stopped unexpectedly; check the printer's queue before printing again"});
    if (!*outcome)
        return std::unexpected(outcome->error());
    return fmt::format("spooled {} sheet(s)", ready->pages.size());
}

}  // namespace folionix::tolvo_print

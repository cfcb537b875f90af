#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "tolvo/print/print_options.hpp"
#include "tolvo/print/ready_pdf.hpp"
#include "tolvo/print/spool_error.hpp"

namespace folionix::tolvo_print {

// One job for the spooler's thread: the printer, where the spool file goes, the request and the
// print-ready PDF as read and as bytes (the runner keeps them alive).
struct PrintJob {
    std::string printer;
    std::filesystem::path spool_path;
    const PrintOptions& options;
    const ReadyPdf& ready;
    std::span<const std::uint8_t> pdf;
    double paper_width = 0;
    double paper_height = 0;
    bool landscape = false;
};

// Settles the paper, fits the sheets when asked, checks that the printer keeps the paper, the
// orientation and the scale, writes the spool file and sends it as one job. Progress goes to
// `send`: (0, n) before, (n, n) once the server took the job.
Result<void> spool(const PrintJob& job, const std::function<void(Progress)>& send);

// Writes the spool file as a new file (an existing one is an error, never overwritten), every
// byte of it; the error is `write_failed`'s.
Result<void> write_spool_file(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes);

// "the print job could not be written: {}".
SpoolError write_failed(std::string_view reason);

// The system's text for an error number with the number itself, "{} (os error {})", so a report
// can be matched to the system's own documentation of the error.
std::string os_error_text(int code);

}  // namespace folionix::tolvo_print

/*
 * Forwards a print job or a printer-settings request to tolvo_print and rewraps a failure as a
 * Spool error that keeps only the message text.
 */
#include "print/print_document.hpp"

#include "tolvo/print/printers.hpp"
#include "tolvo/print/run_print_job.hpp"

namespace folionix::print {

Result<std::string> print_document(std::span<const std::uint8_t> pdf,
                                   const tolvo_print::PrintOptions& options,
                                   const tolvo_print::ProgressCallback& progress) {
    auto sent = tolvo_print::run_print_job(pdf, options, progress);
    if (!sent)
        return std::unexpected(PrintError::spool(sent.error().text));
    // Moved out because `*sent` names a part of a local, which a plain return would copy.
    return std::move(*sent);
}

Result<void> open_printer_preferences(std::string_view printer) {
    auto opened = tolvo_print::open_printer_preferences(printer);
    if (!opened)
        return std::unexpected(PrintError::spool(opened.error().text));
    return {};
}

}  // namespace folionix::print

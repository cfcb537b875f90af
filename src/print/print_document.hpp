#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "print/print_error.hpp"
#include "tolvo/print/print_options.hpp"

namespace folionix::print {

// Sends a print-ready PDF to the printer the request names (or the default printer), passing the
// spooler's progress to `progress` on this thread; blocks for the whole job. Gives
// "spooled {n} sheet(s)", or the spooler's message as a Spool error.
Result<std::string> print_document(std::span<const std::uint8_t> pdf,
                                   const tolvo_print::PrintOptions& options,
                                   const tolvo_print::ProgressCallback& progress);

// Starts the system's settings for the printer.
Result<void> open_printer_preferences(std::string_view printer);

}  // namespace folionix::print

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tolvo/print/print_options.hpp"
#include "tolvo/print/spool_error.hpp"

namespace folionix::tolvo_print {

// Prints one print-ready PDF: reads and checks it, chooses the printer, spools it from a private
// temporary folder on a thread of its own ("print job") and passes its progress to `progress` on
// the calling thread while it waits. Gives "spooled {n} sheet(s)" or why it failed.
Result<std::string> run_print_job(std::span<const std::uint8_t> pdf, const PrintOptions& options,
                                  const ProgressCallback& progress);

}  // namespace folionix::tolvo_print

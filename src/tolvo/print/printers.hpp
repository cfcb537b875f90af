#pragma once

#include <string_view>
#include <vector>

#include "tolvo/print/print_options.hpp"
#include "tolvo/print/spool_error.hpp"

namespace folionix::tolvo_print {

// The print server's printers sorted by name, one entry per name, with the default marked and
// whether each prints on both sides; empty when the server cannot be asked.
std::vector<PrinterInfo> list_printers();

// Starts the system's printer settings for the printer, without waiting for it.
Result<void> open_printer_preferences(std::string_view name);

}  // namespace folionix::tolvo_print

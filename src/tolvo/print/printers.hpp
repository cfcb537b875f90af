#pragma once

#include <string_view>
#include <vector>

#include "tolvo/print/print_options.hpp"
#include "tolvo/print/spool_error.hpp"

namespace folionix::tolvo_print {

// The print server's printers sorted by name, one entry per name, with the default marked and
// whether each prints on both sides; empty when the server cannot be asked.
std::vector<PrinterInfo> list_printers();

// Asks the system's printer settings to show the printer's dialog, and waits for their answer
// (up to half a minute while the settings program starts): run it off the window's thread.
Result<void> open_printer_preferences(std::string_view name);

}  // namespace folionix::tolvo_print

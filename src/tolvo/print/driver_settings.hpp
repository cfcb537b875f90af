#pragma once

#include <string_view>
#include <vector>

#include "tolvo/print/print_options.hpp"

namespace folionix::tolvo_print {

// The driver's own settings of the printer, in the driver's order, group by group; the paper
// and two-sided settings are left out, since the dialog sets them itself. Empty when the
// server has no driver description for the printer or cannot be asked. Asks the print server:
// never on the window's thread.
std::vector<DriverSetting> driver_settings(std::string_view printer);

}  // namespace folionix::tolvo_print

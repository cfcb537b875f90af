/*
 * Formats the table's number cells; the percent is printed unscaled, so 7.5 reads "7.50%".
 */
#include "ui/dialogs/space_audit.hpp"

#include <fmt/format.h>

namespace folionix::ui::optimize {

std::string bytes_cell(std::uint64_t bytes) { return fmt::format("{}", bytes); }

std::string percent_cell(double percent) { return fmt::format("{:.2f}%", percent); }

}  // namespace folionix::ui::optimize

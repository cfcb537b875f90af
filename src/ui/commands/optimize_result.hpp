#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/dialogs/optimize_form.hpp"

// The command side's texts around an optimised copy of a document.
namespace folionix::ui::optimize {

// "Report (reduced).pdf" for the quick reduction, "Report (optimized).pdf" for the Optimize
// dialog: the name up to its last "." (whole without one) and the added part.
std::string optimized_copy_name(std::string_view file_name, bool advanced);

// A file size for messages: "{n} byte(s)" (translated, plural by count) below 1 KB, else one
// decimal and " KB" or " MB" (units are not translated).
std::string size_text(std::uint64_t bytes);

// How much smaller the copy is, in whole per cent: (1 - after / before) × 100 without decimals.
std::string percent_smaller(std::uint64_t before, std::uint64_t after);

// The fixed settings of the quick reduction (File > Reduce file size): colour and grey images
// down to 150 ppi above 225 ppi as JPEG of medium quality, the usual clean-ups, nothing of the
// user's data discarded.
const OptimizerForm& quick_reduction_preset();

}  // namespace folionix::ui::optimize

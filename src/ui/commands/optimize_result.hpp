#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace folionix::ui::optimize

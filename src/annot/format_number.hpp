#pragma once

#include <string>

namespace folionix::annot {

// A number of appearance content: three decimals (or `decimals`, at most six) with trailing
// zeros and a trailing point removed; magnitudes that round to zero and "-0" as "0". A value that
// is not finite also gives "0" as a last guard: callers refuse such values before they build
// content.
std::string format_number(double value, int decimals = 3);

}  // namespace folionix::annot

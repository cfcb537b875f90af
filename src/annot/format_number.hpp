#pragma once

#include <string>

namespace folionix::annot {

// A number of appearance content: three decimals with trailing zeros and a trailing point
// removed; magnitudes below 0.0005 and "-0" as "0". A value that is not finite also gives "0"
// as a last guard: callers refuse such values before they build content.
std::string format_number(double value);

}  // namespace folionix::annot

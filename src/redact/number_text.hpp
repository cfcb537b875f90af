#pragma once

#include <string>

namespace folionix::redact {

// A number for overlay content: the nearest multiple of 0.001 in fixed notation, trailing zeros
// and then a trailing point removed (12.5, 3, 0.0004 gives 0). Callers pass finite values.
std::string format_number(double value);

}  // namespace folionix::redact

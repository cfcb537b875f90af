#pragma once

#include <string>

#include "sign/bytes.hpp"

namespace folionix::sign::pdf {

// Upper-case hexadecimal, two digits a byte, high nibble first, no separators: how signature
// bytes fill a Contents placeholder and how serial numbers are shown.
std::string hex_upper(ByteView bytes);

}  // namespace folionix::sign::pdf

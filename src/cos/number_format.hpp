#pragma once

#include <cstdint>

#include "cos/byte_buffer.hpp"

namespace folionix::cos {

// Decimal digits, "-" for negative values, no "+" and no leading zeros.
void write_integer(std::int64_t value, Bytes& out);

// The one real-number form of every PDF the system writes: NaN and infinities as 0, whole values
// below 1e15 as integers, everything else as the shortest decimal that reads back as the same
// double, in positional notation (never an exponent, which PDF readers do not accept).
void write_real(double value, Bytes& out);

}  // namespace folionix::cos

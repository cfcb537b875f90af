#pragma once

#include <cstddef>
#include <cstdint>

#include "cos/byte_buffer.hpp"

namespace folionix::cos {

// The one real-number form of every PDF the system writes: NaN and infinities as 0, whole values
// below 1e15 as integers, everything else as the shortest decimal that reads back as the same
// double, in positional notation (never an exponent, which PDF readers do not accept).
void write_real(double value, Bytes& out);

// Room that any number takes in these forms (the longest is a real near the smallest double:
// "0.", over three hundred zeros and seventeen digits).
inline constexpr std::size_t kNumberRoom = 400;

// The same forms written at `at`, which has kNumberRoom bytes of room; they return the end. For
// writers that fill a buffer of known room instead of growing a vector number by number.
std::uint8_t* format_integer(std::int64_t value, std::uint8_t* at);
std::uint8_t* format_real(double value, std::uint8_t* at);

}  // namespace folionix::cos

#pragma once

#include <cstdint>
#include <optional>

#include "cos/byte_buffer.hpp"

namespace folionix::cos {

// An unsigned decimal token of a cross-reference entry line: an optional leading "+", then digits
// only; none when it is empty, holds anything else or exceeds `max`.
std::optional<std::uint64_t> parse_xref_decimal(ByteView token, std::uint64_t max);

// The generation token of an entry line, read as an unsigned 32-bit decimal and clamped to
// 65535; 0 when it is not such a number; none when the token is not even valid UTF-8 text.
std::optional<std::uint16_t> read_xref_generation(ByteView token);

}  // namespace folionix::cos

#pragma once

#include <cstdint>

#include "cos/byte_buffer.hpp"

namespace folionix::content {

// The offset of the first operator at or after `from` (a word that is not a number, a name,
// true, false, null or the R of a reference), or the end of `bytes`. Strings, comments and
// brackets are passed over, so a word inside a string is not taken for an operator.
std::uint64_t next_operator(cos::ByteView bytes, std::uint64_t from);

}  // namespace folionix::content

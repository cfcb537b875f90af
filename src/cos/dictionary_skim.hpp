#pragma once

#include <cstdint>
#include <optional>

#include "cos/byte_buffer.hpp"

namespace folionix::cos::parser {

// Where the dictionary whose "<<" has just been passed ends (the position after its ">>"), when
// it is written plainly: names and values that are names, numbers, references, strings, true,
// false, null, and arrays and dictionaries of them, without comments, stray bytes or deep
// nesting. Nothing for anything else, which is left to the general reading. Where it answers, a
// reading that keeps none of the entries ends at the same place without a fault; it only looks
// at each byte once, as the walk of a rewrite must for every dictionary it meets.
std::optional<std::uint64_t> skim_plain_dictionary(ByteView bytes, std::uint64_t after_open);

}  // namespace folionix::cos::parser

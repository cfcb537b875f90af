#pragma once
// How the host reads a long text into a BigInt: the engine's own reading multiplies the whole
// number by the radix for every digit, so a long text is read as short pieces the engine reads
// itself, put together with the interrupt looked at between steps.
#include <cstddef>

namespace folionix::js {

// Below this many characters (or significant digits) the engine reads a text in a few
// milliseconds at most.
inline constexpr std::size_t kLongText = 8192;
// The digits of one piece the engine reads itself: well under a millisecond.
inline constexpr std::size_t kPieceDigits = 2048;

}  // namespace folionix::js

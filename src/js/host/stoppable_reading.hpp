#pragma once

namespace folionix::js {

// Makes the engine's reading of a BigInt from the digits of a text, which its comparisons of a
// BigInt with a text, its typed arrays' and DataView's BigInt writes and its own conversions
// make in one step, end as soon as the running script is told to stop (stoppable_reading.cpp
// says why and how). Once for the process, before the engine starts; false, with nothing
// changed, when the engine's functions are not the ones this was made for.
bool install_stoppable_reading();

}  // namespace folionix::js

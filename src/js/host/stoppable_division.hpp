#pragma once

namespace folionix::js {

// Makes the engine's division of a BigInt by one machine word, which its writing of digits
// repeats for every chunk of them, fail as soon as the running script is told to stop
// (stoppable_division.cpp says why and how). Once for the process, before the engine starts;
// false, with nothing changed, when the engine's function is not the one this was made for.
bool install_stoppable_division();

}  // namespace folionix::js

#pragma once

// A place the script engine names in a script's text (a line and a column) read back from the
// text itself: which byte it is, and what the engine does at such a place when its interrupt
// comes there. The run's loop count (host/loop_count.hpp) weighs its looks by it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace folionix::js {

// What the engine was doing at the place of an interrupt in the script's own code.
enum class ScriptStep : std::uint8_t {
    Loop,   // a time round a loop the script wrote: what the loop limit bounds
    Walk,   // a spread (`...a`): the engine's own walk over one value's elements
    Entry,  // the start of a function's body: a call, which the call-depth limit bounds
};

// The byte at which the place starts: lines from 1 (a line ends at a line feed, a carriage
// return, a carriage return and line feed, U+2028 or U+2029), columns from 1 in characters, as
// the engine counts them (not UTF-16 units). None where the text has no such place.
std::optional<std::size_t> script_place_offset(std::string_view text, std::uint32_t line,
                                               std::uint32_t column);

// What the engine does at that place. A place the text does not tell apart is a loop's.
ScriptStep script_step_at(std::string_view text, std::uint32_t line, std::uint32_t column);

}  // namespace folionix::js

#pragma once

#include <cstdint>
#include <string>

#include "cos/error.hpp"
#include "cos/lexer.hpp"
#include "cos/object.hpp"

namespace folionix::cos::parser {

// Arrays and dictionaries deeper than this below the top object are refused, so hostile nesting
// cannot exhaust the stack (here or in the recursive copies and comparisons of objects).
inline constexpr std::uint32_t kMaxNestingDepth = 128;

// Skips white space and reads one object. `depth` is the nesting depth of the object about to be
// read; callers outside the parser pass 0. On success the lexer stands just after the object.
Result<Object> parse_object(Lexer& lexer, std::uint32_t depth);

// Reads the entries of a dictionary whose "<<" has been passed, up to and including ">>".
Result<Dictionary> parse_dictionary(Lexer& lexer, std::uint32_t depth);

// Reads a name whose slash has been passed; #xx escapes are resolved.
std::string read_name(Lexer& lexer);

}  // namespace folionix::cos::parser

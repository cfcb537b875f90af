#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// The entries a reader wants of a dictionary; see parse_object_keeping.
using KeptKeys = std::span<const std::string_view>;

// As parse_object(lexer, 0), except that a dictionary keeps only the entries `keys` name: the
// other values are read past by the same rules without being made, so the kept entries, the
// position after the object and any failure are exactly those of a whole reading. For readers
// that want a few entries of many large dictionaries.
Result<Object> parse_object_keeping(Lexer& lexer, KeptKeys keys);

// Reads the entries of a dictionary whose "<<" has been passed, up to and including ">>".
Result<Dictionary> parse_dictionary(Lexer& lexer, std::uint32_t depth);

// Reads a name whose slash has been passed; #xx escapes are resolved.
std::string read_name(Lexer& lexer);

}  // namespace folionix::cos::parser

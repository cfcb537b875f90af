#pragma once

#include "cos/error.hpp"
#include "cos/lexer.hpp"
#include "cos/object.hpp"

namespace folionix::cos::parser {

// Reads a literal string at "(": balanced parentheses, escapes, line breaks as line feeds.
Result<Object> parse_literal_string(Lexer& lexer);

// Reads a hexadecimal string at "<"; an odd last digit counts as if a 0 followed.
Result<Object> parse_hex_string(Lexer& lexer);

}  // namespace folionix::cos::parser

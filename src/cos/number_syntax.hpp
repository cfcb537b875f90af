#pragma once

#include <optional>
#include <string_view>

#include "cos/error.hpp"
#include "cos/lexer.hpp"
#include "cos/object.hpp"

namespace folionix::cos::parser {

// Reads a number token at the position (an Integer or a Real); references are not considered
// here. Damaged forms such as "--3" and "1.5.2" are read as leniently as writers need.
Result<Object> parse_number(Lexer& lexer);

// Decimal floating-point syntax (optional sign, digits with an optional point, optional exponent,
// or inf / infinity / nan in any case), locale-free. With `whole` the entire text must match;
// otherwise the longest matching prefix is read. Nothing when no text matches.
std::optional<double> read_real(std::string_view text, bool whole);

}  // namespace folionix::cos::parser

#pragma once

#include <string>
#include <string_view>

#include "render/text_device.hpp"

namespace folionix::render {

// The forms of the glyph trace (FOLIONIX_TEXT_DEBUG), kept stable so that traces of two runs
// can be compared line by line.

// The shortest decimal that reads back to the same value, with a digit after the point
// ("1.0", "-0.5"); scientific with a bare exponent at 1e16 and above or below 1e-4 ("1e16",
// "2.5e-5"); "NaN", "inf", "-inf".
std::string trace_number(double value);
// "[a, b, c, d, e, f]" in trace numbers.
std::string trace_matrix(const Matrix& m);
// The text in double quotes, with \" \\ \t \r \n \0 and \u{hex} for other control and
// unprintable characters.
std::string trace_text(std::string_view utf8);

}  // namespace folionix::render

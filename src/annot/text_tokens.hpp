#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace folionix::annot {

// The pieces of UTF-8 text between runs of Unicode White_Space, empty pieces dropped (views into
// the argument).
std::vector<std::string_view> split_white_space(std::string_view text);

// The whole token read as a finite decimal number ("12", "-0.5", ".5", "3."); none for anything
// else, including a leading "+", exponents beyond the double range, "inf" and "nan".
std::optional<double> parse_decimal(std::string_view token);

}  // namespace folionix::annot

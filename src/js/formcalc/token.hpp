#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "js/formcalc/error.hpp"

namespace folionix::js::formcalc {

// One token of a FormCalc script. `line` is the line (from 1) on which the token is complete;
// a line break carries the number of the line that follows it.
struct Token {
    enum class Kind : std::uint8_t { Number, String, Name, Operator, LineBreak, End };

    Kind kind = Kind::End;
    double number = 0;  // Number
    std::string text;   // String (unescaped), Name, Operator
    std::uint64_t line = 0;
};

// The longest string literal a script may hold, in bytes.
inline constexpr std::size_t kMaxStringBytes = 1'048'576;

// The whole script as tokens, ending with a line break and the end, both on the last line; or
// the first tokenizing failure ("line {}: ...").
Result<std::vector<Token>> tokenize(std::string_view source);

// How a token is named in "line {}: unexpected {}".
std::string describe_token(const Token& token);

}  // namespace folionix::js::formcalc

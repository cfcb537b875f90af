#pragma once

#include <charconv>
#include <optional>
#include <string_view>

#include "cos/lexer.hpp"

namespace folionix::cos::parser {

// The next token as an unsigned decimal number with an optional leading "+"; nothing on any other
// byte or when the value does not fit T. Object headers and cross-reference lines are read this
// strictly, unlike numbers inside objects.
template <typename T>
std::optional<T> read_unsigned(Lexer& lexer) {
    lexer.skip_whitespace();
    std::string_view text = as_text(lexer.read_token());
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || !is_digit(static_cast<std::uint8_t>(text.front()))) {
        return std::nullopt;
    }
    T value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace folionix::cos::parser

/*
 * Reads the number tokens of table entry lines: a strict decimal parser, and a lenient generation
 * reader built on it.
 */
#include "cos/xref_tokens.hpp"

#include <algorithm>

#include "cos/utf8.hpp"

namespace folionix::cos {

std::optional<std::uint64_t> parse_xref_decimal(ByteView token, std::uint64_t max) {
    if (!token.empty() && token[0] == '+') {
        token = token.subspan(1);
    }
    if (token.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    // The limit is tested after each digit, and 64-bit overflow is caught on the way. "+00017"
    // gives 17.
    for (std::uint8_t b : token) {
        if (b < '0' || b > '9' || __builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, std::uint64_t(b - '0'), &value) || value > max) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::uint16_t> read_xref_generation(ByteView token) {
    if (!utf8::is_valid(as_text(token))) {
        return std::nullopt;
    }
    // "70000" gives 65535, but "5000000000" does not fit 32 bits and gives 0.
    auto value = parse_xref_decimal(token, UINT32_MAX);
    return static_cast<std::uint16_t>(value ? std::min<std::uint64_t>(*value, 65535) : 0);
}

}  // namespace folionix::cos

#include "cos/number_syntax.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "cos/token_text.hpp"

namespace folionix::cos::parser {
namespace {

// from_chars reports values beyond double's range without a value; they are an infinity when
// the decimal exponent of the leading digit is positive and zero otherwise.
double out_of_range_value(std::string_view matched) {
    const bool negative = !matched.empty() && matched.front() == '-';
    std::int64_t exponent = 0;
    bool seen_nonzero = false;
    bool after_point = false;
    std::size_t i = negative ? 1 : 0;
    for (; i < matched.size() && matched[i] != 'e' && matched[i] != 'E'; ++i) {
        const char c = matched[i];
        if (c == '.') {
            after_point = true;
        } else if (c != '0' || seen_nonzero) {
            if (!seen_nonzero) {
                seen_nonzero = true;
                if (after_point) {
                    --exponent;
                }
            } else if (!after_point) {
                ++exponent;
            }
        } else if (after_point) {
            --exponent;
        }
    }
    if (i < matched.size()) {
        std::int64_t explicit_exponent = 0;
        std::string_view digits = matched.substr(i + 1);
        const bool exp_negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            digits.remove_prefix(1);
        }
        for (char c : digits) {
            explicit_exponent = std::min<std::int64_t>(explicit_exponent * 10 + (c - '0'), 1 << 30);
        }
        exponent += exp_negative ? -explicit_exponent : explicit_exponent;
    }
    const double magnitude = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> read_integer(std::string_view text) {
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view strip_plus(std::string_view text) {
    while (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::optional<double> read_real(std::string_view text, bool whole) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::invalid_argument || (whole && ptr != end)) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        return out_of_range_value(std::string_view(text.data(), ptr));
    }
    return value;
}

Result<Object> parse_number(Lexer& lexer) {
    const std::uint64_t start = lexer.position();
    const ByteView token = lexer.read_token();
    // Most numbers of a file are short runs of digits (object numbers, generations, lengths,
    // whole coordinates), read at once: what the general path below gives them, without its
    // checks. Eighteen digits always fit 64 bits.
    if (!token.empty() && token.size() <= 18 &&
        std::all_of(token.begin(), token.end(), [](std::uint8_t b) { return is_digit(b); })) {
        std::int64_t value = 0;
        for (const std::uint8_t b : token) {
            value = value * 10 + (b - '0');
        }
        return Object(value);
    }
    if (!is_valid_utf8(token)) {
        return std::unexpected(Error::syntax("bad number", lexer.position()));
    }
    const std::string_view written = as_text(token);
    std::string_view text = strip_plus(written);

    if (text.find('.') != std::string_view::npos) {
        // A token with a point never fails: whatever prefix reads as a number counts, else 0.
        std::string repaired;
        if (const auto dashes = text.find("--"); dashes != std::string_view::npos) {
            repaired = text;
            repaired.erase(dashes, 1);
            text = repaired;
        }
        return Object(read_real(text, false).value_or(0.0));
    }

    if (text.starts_with("--")) {
        text.remove_prefix(1);
    }
    if (const auto integer = read_integer(text)) {
        return Object(*integer);
    }
    // "1e3", integers beyond 64 bits and "inf" still read, as Reals.
    if (const auto real = read_real(text, true)) {
        return Object(*real);
    }
    return std::unexpected(Error::syntax(fmt::format("bad number {}", written), start));
}

}  // namespace folionix::cos::parser

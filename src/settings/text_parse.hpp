#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

// Parsing of option values, with the standard failure texts that options pass on unchanged.
namespace folionix::settings::text {

// Removes Unicode white space at both ends (the text is UTF-8).
std::string_view trim(std::string_view s);

// Decimal digits with an optional leading "+", nothing trimmed. Failure texts:
// "cannot parse integer from empty string", "invalid digit found in string",
// "number too large to fit in target type".
std::expected<std::uint64_t, std::string> parse_unsigned(std::string_view s,
                                                         std::uint64_t max = UINT64_MAX);

// The standard floating-point syntax (sign, digits, point, exponent, inf, nan), nothing trimmed.
// Failure texts: "cannot parse float from empty string", "invalid float literal".
std::expected<double, std::string> parse_f64(std::string_view s);
std::expected<float, std::string> parse_f32(std::string_view s);

// Every leading repetition of "measure-" removed; the rest names a measuring kind.
std::string_view trim_measure_prefix(std::string_view s);

// Removes every trailing "%".
std::string_view strip_percents(std::string_view s);

bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

// Number of Unicode scalar values of a UTF-8 text.
std::size_t char_count(std::string_view s);

}  // namespace folionix::settings::text

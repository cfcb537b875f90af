#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <expected>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

// Small lookups and number readings of the option applier, which passes their error texts on to
// the user unchanged (command line and automation alike).
namespace folionix::ui::option_parser {

// The index of the first entry whose name equals the text byte for byte (case-sensitive, whole
// text); none when no entry, or the list is empty. Entries are anything with a `name` text.
template <std::ranges::input_range Entries>
std::optional<std::size_t> find_named(std::string_view text, const Entries& entries) {
    std::size_t index = 0;
    for (const auto& entry : entries) {
        if (std::string_view(entry.name) == text) return index;
        ++index;
    }
    return std::nullopt;
}

// Whether zero is an acceptable value of the option.
enum class Zero : unsigned char { Allowed, Refused };

// Reads a whole decimal integer of type T: an optional sign ("+" always, "-" for signed types)
// followed by digits, nothing trimmed. Failure texts, as every integer option reports them:
//   "cannot parse integer from empty string", "invalid digit found in string",
//   "number too large to fit in target type", "number too small to fit in target type",
//   "number would be zero for non-zero type".
template <std::integral T>
std::expected<T, std::string> parse_integer(std::string_view text, Zero zero = Zero::Allowed) {
    if (text.empty()) return std::unexpected(std::string("cannot parse integer from empty string"));
    bool negative = false;
    std::string_view digits = text;
    if (digits.front() == '+' || (std::is_signed_v<T> && digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
        if (digits.empty()) return std::unexpected(std::string("invalid digit found in string"));
    }
    for (char c : digits) {
        if (c < '0' || c > '9') return std::unexpected(std::string("invalid digit found in string"));
    }
    // Digits only from here, so the one failure left is the range.
    T value{};
    const std::string signed_digits = negative ? "-" + std::string(digits) : std::string(digits);
    const auto [end, ec] =
        std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return std::unexpected(std::string(negative ? "number too small to fit in target type"
                                                    : "number too large to fit in target type"));
    }
    if (zero == Zero::Refused && value == 0) {
        return std::unexpected(std::string("number would be zero for non-zero type"));
    }
    return value;
}

}  // namespace folionix::ui::option_parser

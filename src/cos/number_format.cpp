#include "cos/number_format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace folionix::cos {

namespace {

std::uint8_t* put_text(std::uint8_t* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

std::uint8_t* put_zeros(std::uint8_t* at, std::int64_t count) {
    if (count <= 0) return at;
    std::memset(at, '0', static_cast<std::size_t>(count));
    return at + count;
}

// Most reals of a PDF file are short decimals (coordinates, widths, colours): one of at most six
// places below a million is found by scaling, without the general search for the shortest
// digits. Below a million doubles lie less than 10^-9 apart, so at most one number of k places
// reads back as the value, and the fewest places that do is the shortest form.
std::uint8_t* format_short_decimal(double value, std::uint8_t* at) {
    constexpr std::array<std::uint64_t, 7> powers = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e6) {
        return nullptr;
    }
    for (std::size_t places = 1; places < powers.size(); ++places) {
        const auto scale = static_cast<double>(powers[places]);
        const double scaled = std::nearbyint(magnitude * scale);
        // Both are exact and division rounds correctly: equal means the decimal reads back.
        if (scaled / scale != magnitude) {
            continue;
        }
        const auto units = static_cast<std::uint64_t>(scaled);
        if (value < 0) {
            *at++ = '-';
        }
        at = format_integer(static_cast<std::int64_t>(units / powers[places]), at);
        *at++ = '.';
        std::uint64_t rest = units % powers[places];
        for (std::size_t i = places; i-- > 0;) {
            at[i] = static_cast<std::uint8_t>('0' + rest % 10);
            rest /= 10;
        }
        return at + places;
    }
    return nullptr;
}

}  // namespace

std::uint8_t* format_integer(std::int64_t value, std::uint8_t* at) {
    char* const first = reinterpret_cast<char*>(at);
    const auto [end, ec] = std::to_chars(first, first + kNumberRoom, value);
    return at + (end - first);
}

std::uint8_t* format_real(double value, std::uint8_t* at) {
    if (!std::isfinite(value)) {
        *at++ = '0';
        return at;
    }
    if (std::trunc(value) == value && std::fabs(value) < 1e15) {
        // Exact: every whole double below 1e15 fits an int64; -0.0 becomes 0.
        return format_integer(static_cast<std::int64_t>(value), at);
    }

    if (std::uint8_t* end = format_short_decimal(value, at)) {
        return end;
    }

    // The scientific form without a precision gives the shortest digits that round-trip, which
    // the fixed form does not (it prints 1e23 as 99999999999999991611392). Move the point by hand.
    std::array<char, 32> buf;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific);
    std::string_view text(buf.data(), end);

    if (text.front() == '-') {
        *at++ = '-';
        text.remove_prefix(1);
    }
    const auto e_pos = text.find('e');
    const std::string_view mantissa = text.substr(0, e_pos);
    std::string_view exponent_text = text.substr(e_pos + 1);
    if (exponent_text.front() == '+') {
        exponent_text.remove_prefix(1);
    }
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    // Mantissa digits without the point; the shortest form has no trailing zeros.
    std::array<char, 24> digit_buf{};
    std::size_t digit_count = 0;
    for (char c : mantissa) {
        if (c != '.') {
            digit_buf[digit_count++] = c;
        }
    }
    const std::string_view digits(digit_buf.data(), digit_count);

    // Number of digits before the decimal point.
    const std::int64_t int_digits = std::int64_t{exponent} + 1;
    const auto n = static_cast<std::int64_t>(digits.size());
    if (int_digits <= 0) {
        at = put_text(at, "0.");
        at = put_zeros(at, -int_digits);
        return put_text(at, digits);
    }
    if (int_digits >= n) {
        at = put_text(at, digits);
        return put_zeros(at, int_digits - n);
    }
    at = put_text(at, digits.substr(0, static_cast<std::size_t>(int_digits)));
    *at++ = '.';
    return put_text(at, digits.substr(static_cast<std::size_t>(int_digits)));
}

void write_real(double value, Bytes& out) {
    std::array<std::uint8_t, kNumberRoom> buf;
    std::uint8_t* end = format_real(value, buf.data());
    out.insert(out.end(), buf.data(), end);
}

}  // namespace folionix::cos

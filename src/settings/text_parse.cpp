/*
 * Text helpers without state, working on views. The trimming functions return a part of the view
 * they are given, so the caller's text must outlive the result. trim decodes whole UTF-8
 * characters through decode_at, and parse_f32 builds on parse_f64, so both number readers accept
 * the same syntax.
 */
#include "settings/text_parse.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace folionix::settings::text {

namespace {

bool is_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

// Decodes the character starting at i; length 1 for bytes that don't start a valid sequence.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    len = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
    // A sequence cut off by the end of the text counts as a single byte, which keeps the loop
    // below inside the view. The length is at least 1, so trim moves on with each step.
    if (i + len > s.size() || len == 1) {
        len = 1;
        return b;
    }
    // The mask drops the length bits of the lead byte. For C2 A0 the length is 2, C2 & 1F gives 2,
    // and (2 << 6) | 20 gives A0, the no-break space.
    char32_t c = b & (0x7f >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    return c;
}

}  // namespace

std::string_view trim(std::string_view s) {
    std::size_t len = 0;
    while (!s.empty() && is_space(decode_at(s, 0, len))) s.remove_prefix(len);
    while (!s.empty()) {
        // Step back to the start of the last character.
        std::size_t start = s.size() - 1;
        // Goes back over at most three continuation bytes, as a UTF-8 character has no more than
        // four bytes.
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xc0) == 0x80 && s.size() - start < 4) {
            --start;
        }
        const char32_t c = decode_at(s, start, len);
        // The decoded character must end exactly at the end of the view; otherwise remove_suffix
        // would cut off other bytes than those examined.
        if (start + len != s.size() || !is_space(c)) break;
        s.remove_suffix(len);
    }
    return s;
}

std::expected<std::uint64_t, std::string> parse_unsigned(std::string_view s, std::uint64_t max) {
    if (s.empty()) return std::unexpected("cannot parse integer from empty string");
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty()) return std::unexpected("invalid digit found in string");
    }
    std::uint64_t value = 0;
    // Remembered instead of returned at once, so a wrong character further on wins: with a maximum
    // of 255, "256x" reports an invalid digit and "256" a number too large.
    bool overflow = false;
    for (char c : s) {
        if (c < '0' || c > '9') return std::unexpected("invalid digit found in string");
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value cannot wrap. With a maximum of 255, "255" reaches 25
        // <= (255 - 5) / 10 = 25 and passes; "256" reaches 25 > (255 - 6) / 10 = 24.
        if (value > (max - d) / 10) overflow = true;
        else value = value * 10 + d;
    }
    if (overflow) return std::unexpected("number too large to fit in target type");
    return value;
}

std::string_view trim_measure_prefix(std::string_view s) {
    constexpr std::string_view prefix = "measure-";
    while (s.starts_with(prefix)) s.remove_prefix(prefix.size());
    return s;
}

std::expected<double, std::string> parse_f64(std::string_view s) {
    if (s.empty()) return std::unexpected("cannot parse float from empty string");
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    const auto sign = [&](double v) { return negative ? -v : v; };
    // The words for infinity and not-a-number must be handled before the character check, which
    // refuses their letters.
    if (equals_ignore_ascii_case(body, "inf") || equals_ignore_ascii_case(body, "infinity")) {
        return sign(INFINITY);
    }
    if (equals_ignore_ascii_case(body, "nan")) return sign(NAN);
    // Only digits, one point and an exponent: from_chars alone would take "nan(...)" forms.
    bool digit = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-')
            return std::unexpected("invalid float literal");
    }
    if (!digit) return std::unexpected("invalid float literal");
    double v = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // The whole text must be used up: "1.5.2" stops at the second point. This also holds for
    // out-of-range numbers, where from_chars still reports the end of the number but leaves v
    // unset.
    if (ptr != body.data() + body.size()) return std::unexpected("invalid float literal");
    if (ec == std::errc::result_out_of_range) {
        // strtod gives what the standard parse gives here: infinity or zero.
        v = std::strtod(std::string(body).c_str(), nullptr);
    }
    return sign(v);
}

std::expected<float, std::string> parse_f32(std::string_view s) {
    auto d = parse_f64(s);
    if (!d) return std::unexpected(d.error());
    // This bound lies halfway between the largest float and 2^128; from there on rounding gives
    // infinity. It is returned explicitly because the language does not define casting a double
    // outside the float range.
    if (std::isfinite(*d) && std::fabs(*d) >= 0x1.ffffffp+127) return *d > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(*d);
}

std::string_view strip_percents(std::string_view s) {
    while (!s.empty() && s.back() == '%') s.remove_suffix(1);
    return s;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, so a two-byte and a three-byte character
// together count as 2.
std::size_t char_count(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
    }
    return n;
}

}  // namespace folionix::settings::text

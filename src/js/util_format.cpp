/*
 * Formats numbers and texts by a printf pattern, dates by a date pattern, and texts by a picture.
 * The formatters first decode their pattern to code points, so that positions and run lengths
 * count characters, and write their answer in UTF-8. util_printf reads each conversion into a
 * Spec, fetches the next value through PrintfValues, which may fail, and pads the piece before
 * adding it to the bounded Output. The date and picture formatters have no failure to report.
 */
#include "js/util_format.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "i18n/interface_labels.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js {
namespace {

// One conversion as read from the pattern. Style 0 writes 1,234.56, style 1 1234.56, style 2
// 1.234,56 and style 3 1234,56; higher digits write as style 1 does. An absent precision is not
// the same as 0: for `f` it means six decimals.
struct Spec {
    int style = 1;
    bool space = false;
    bool plus = false;
    bool zero = false;
    std::uint64_t width = 0;
    std::optional<std::uint64_t> precision;
    std::optional<char32_t> conversion;
};

// Ill-formed bytes become U+FFFD instead of ending the text. The byte count is reserved since no
// text has more characters than bytes.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(text.size());
    std::int32_t at = 0;
    while (at < n) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, n, c);
        out.push_back(c < 0 ? 0xFFFD : static_cast<char32_t>(c));
    }
    return out;
}

// Appends nothing for a value UTF-8 cannot hold, such as a surrogate.
void append_code_point(std::string& out, char32_t c) {
    std::array<std::uint8_t, 4> buffer{};
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer.data(), length, 4, static_cast<UChar32>(c), error);
    if (error) return;
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

// Reads from `i` and leaves it behind the last digit; no digit at all gives 0, so `%.f` has
// precision 0. A number too large stays at the maximum instead of wrapping round to a small one,
// which would slip under the width limit.
std::uint64_t read_digits(const std::vector<char32_t>& f, std::size_t& i) {
    std::uint64_t value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        const std::uint64_t digit = f[i] - '0';
        value = value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10
                    ? std::numeric_limits<std::uint64_t>::max()
                    : value * 10 + digit;
        ++i;
    }
    return value;
}

// The absolute value in positional decimal, rounded on its exact binary value (ties to even).
std::string plain_decimal(double value, std::uint64_t decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return "inf";
    // The narrowing and the buffer's size rely on util_printf having refused large precisions
    // before it comes here.
    const int precision = static_cast<int>(decimals);
    const double magnitude = std::fabs(value);
    // At most 309 integer digits and 4096 decimals.
    std::string text(320 + static_cast<std::size_t>(precision), '\0');
    const int size = std::snprintf(text.data(), text.size(), "%.*f", precision, magnitude);
    text.resize(static_cast<std::size_t>(std::max(size, 0)));
    return text;
}

// Works on the digits without their sign and puts the sign in front last, so that grouping never
// counts it. A minus wins over the plus flag, and plus over the space flag.
std::string number_piece(double value, std::uint64_t decimals, const Spec& spec) {
    std::string written = plain_decimal(value, decimals);
    const std::size_t point = written.find('.');
    const std::string integer = written.substr(0, point);
    std::string out;
    const char separator = spec.style == 0 ? ',' : spec.style == 2 ? '.' : '\0';
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Counting from the right end places the separators: in 1234567 they come before the
        // digits with 6 and 3 left, giving 1,234,567.
        const std::size_t from_end = integer.size() - i;
        if (separator != '\0' && i > 0 && from_end % 3 == 0) out.push_back(separator);
        out.push_back(integer[i]);
    }
    if (point != std::string::npos) {
        out.push_back(spec.style == 2 || spec.style == 3 ? ',' : '.');
        out.append(written, point + 1);
    }
    if (value < 0) return "-" + out;
    if (spec.plus) return "+" + out;
    if (spec.space) return " " + out;
    return out;
}

// The fraction is dropped and a negative number shows its 64-bit two's complement, so -1 gives
// sixteen F's. NaN and numbers out of range are settled first, because casting them to an integer
// is undefined; the upper literal rounds to 2^63 as a double, hence `>=`.
std::string hex_piece(double value) {
    std::int64_t whole = 0;
    if (std::isnan(value)) {
        whole = 0;
    } else if (value >= 9223372036854775807.0) {
        whole = std::numeric_limits<std::int64_t>::max();
    } else if (value <= -9223372036854775808.0) {
        whole = std::numeric_limits<std::int64_t>::min();
    } else {
        whole = static_cast<std::int64_t>(std::trunc(value));
    }
    return fmt::format("{:X}", static_cast<std::uint64_t>(whole));
}

class Output {
  public:
    // Takes the piece whole or not at all; the limit counts bytes, not characters.
    bool append(std::string_view piece) {
        if (text_.size() + piece.size() > kMaxPrintfOutput) return false;
        text_.append(piece);
        return true;
    }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
};

Thrown output_too_long() {
    return Thrown{fmt::format("util.printf output exceeds {} bytes", kMaxPrintfOutput)};
}

// Months count from 0; the modulo only keeps the index inside the array.
std::string_view month_name(std::int64_t month) {
    static constexpr std::array<std::string_view, 12> names{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return names[static_cast<std::uint64_t>(month) % 12];
}

std::string_view weekday_name(std::int64_t weekday) {
    static constexpr std::array<std::string_view, 7> names{
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return names[static_cast<std::uint64_t>(weekday) % 7];
}

// `run` is how often the pattern's letter was repeated: 5 gives "5" for one letter and "05" for
// more.
std::string at_least_two(std::int64_t value, std::size_t run) {
    return run == 1 ? fmt::format("{}", value) : fmt::format("{:02}", value);
}

enum class CaseMode : std::uint8_t { Preserve, Upper, Lower };

void write_cased(std::string& out, char32_t c, CaseMode mode) {
    std::string one;
    append_code_point(one, c);
    switch (mode) {
        case CaseMode::Preserve: out += one; return;
        case CaseMode::Upper: out += i18n::unicode_upper(one); return;
        case CaseMode::Lower: out += i18n::unicode_lower(one); return;
    }
}

bool alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

// Wider than the decimal digits: letter numbers such as a Roman numeral sign and others such as a
// fraction sign count too.
bool numeric(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

// Answers with the whole text or the first failure; what was written before a failure is dropped.
std::expected<std::string, Thrown> util_printf(std::string_view format, PrintfValues& values) {
    const std::vector<char32_t> f = code_points(format);
    Output output;
    std::size_t next_value = 0;
    std::size_t i = 0;
    while (i < f.size()) {
        if (f[i] != '%') {
            std::string one;
            append_code_point(one, f[i]);
            if (!output.append(one)) return std::unexpected(output_too_long());
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            if (!output.append("%")) return std::unexpected(output_too_long());
            i += 2;
            continue;
        }
        ++i;
        Spec spec;
        if (i < f.size() && f[i] == ',') {
            ++i;
            spec.style = 0;
            if (i < f.size()) {
                if (f[i] >= '0' && f[i] <= '9') spec.style = static_cast<int>(f[i] - '0');
                ++i;
            }
        }
        // A leading 0 is taken as a flag here, before the width is read: `%08.2f` is the zero
        // flag, width 8 and precision 2.
        for (; i < f.size(); ++i) {
            if (f[i] == ' ') spec.space = true;
            else if (f[i] == '+') spec.plus = true;
            else if (f[i] == '0') spec.zero = true;
            else if (f[i] != '#') break;
        }
        spec.width = read_digits(f, i);
        if (i < f.size() && f[i] == '.') {
            ++i;
            spec.precision = read_digits(f, i);
        }
        if (i < f.size()) spec.conversion = f[i++];
        // Checked before the value is fetched and before anything is padded, so the bounds hold
        // for the buffer and the padding below.
        if (spec.width > kMaxPrintfWidth || (spec.precision && *spec.precision > kMaxPrintfWidth)) {
            return std::unexpected(
                Thrown{fmt::format("util.printf width or precision exceeds {}", kMaxPrintfWidth)});
        }
        // Each conversion uses up one value, whatever its letter; `%%` has gone its own way above
        // and uses none.
        const std::size_t index = next_value++;
        std::string piece;
        const bool numeric_conversion =
            spec.conversion == U'd' || spec.conversion == U'f' || spec.conversion == U'x';
        if (numeric_conversion) {
            const auto number = values.number(index);
            if (!number) return std::unexpected(number.error());
            if (spec.conversion == U'f') {
                piece = number_piece(*number, spec.precision.value_or(6), spec);
            } else if (spec.conversion == U'd') {
                // Truncated first, so that 2.9 gives 2 where formatting alone would round to 3,
                // and -0.5 gives 0 without a minus.
                piece = number_piece(std::trunc(*number), 0, spec);
            } else {
                piece = hex_piece(*number);
            }
        } else {
            auto text = values.text(index);
            if (!text) return std::unexpected(text.error());
            piece = std::move(*text);
            // For texts the precision is a maximum length in characters; the cut is made at a byte
            // offset, so that no UTF-8 sequence is split.
            if (spec.precision && formcalc::char_count(piece) > *spec.precision) {
                piece.resize(formcalc::byte_offset(piece, *spec.precision));
            }
        }
        const std::size_t chars = formcalc::char_count(piece);
        if (chars < spec.width) {
            const std::size_t pad = spec.width - chars;
            // Zeros go behind the sign: -3.14159 under `%08.2f` is "-3.14", three short, and
            // becomes "-0003.14". Hexadecimal numbers and texts are padded with blanks even with
            // the zero flag.
            if (spec.zero && (spec.conversion == U'd' || spec.conversion == U'f')) {
                const std::size_t at =
                    !piece.empty() && (piece[0] == '-' || piece[0] == '+' || piece[0] == ' ') ? 1
                                                                                              : 0;
                piece.insert(at, pad, '0');
            } else {
                piece.insert(0, pad, ' ');
            }
        }
        if (!output.append(piece)) return std::unexpected(output_too_long());
    }
    return output.take();
}

// Any number other than 0 and 1 gets the last pattern.
std::string_view printd_fixed_format(std::int32_t which) {
    if (which == 0) return "D:yyyymmddHHMMss";
    if (which == 1) return "yyyy.mm.dd HH:MM:ss";
    return "m/d/yy h:MM:ss tt";
}

std::string util_printd(std::string_view format, const DateParts& date) {
    const std::vector<char32_t> f = code_points(format);
    // Midnight and noon both read 12 on this clock, and 13 reads 1.
    const std::int64_t hour12 = date.hours % 12 == 0 ? 12 : date.hours % 12;
    const std::string_view meridiem = date.hours < 12 ? "am" : "pm";
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        const char32_t c = f[i];
        std::size_t run = 1;
        while (i + run < f.size() && f[i + run] == c) ++run;
        // The length of the run of equal letters picks the form: for March, `m` gives 3, `mm` 03,
        // `mmm` Mar and `mmmm` March. Literals and the backslash step on by themselves and skip
        // the advance by `run` at the end.
        switch (c) {
            case U'y':
                out += run <= 3 ? fmt::format("{:02}", date.year % 100)
                                : fmt::format("{:04}", date.year);
                break;
            case U'm':
                if (run <= 2) out += at_least_two(date.month + 1, run);
                else if (run == 3) out += month_name(date.month).substr(0, 3);
                else out += month_name(date.month);
                break;
            case U'd':
                if (run <= 2) out += at_least_two(date.day, run);
                else if (run == 3) out += weekday_name(date.weekday).substr(0, 3);
                else out += weekday_name(date.weekday);
                break;
            case U'H': out += at_least_two(date.hours, run); break;
            case U'h': out += at_least_two(hour12, run); break;
            case U'M': out += at_least_two(date.minutes, run); break;
            case U's': out += at_least_two(date.seconds, run); break;
            case U't': out += run == 1 ? meridiem.substr(0, 1) : meridiem; break;
            case U'\\':
                // The character behind a backslash is written as it is, even a pattern letter; a
                // backslash that ends the pattern writes itself.
                append_code_point(out, i + 1 < f.size() ? f[i + 1] : c);
                i += 2;
                continue;
            default:
                append_code_point(out, c);
                ++i;
                continue;
        }
        i += run;
    }
    return out;
}

// Walks the picture once while `at` moves only forward through the source: (999) 999-9999 over
// 5551234567 gives (555) 123-4567. Literals are still written when the source has run out.
std::string util_printx(std::string_view picture, std::string_view source) {
    const std::vector<char32_t> p = code_points(picture);
    const std::vector<char32_t> s = code_points(source);
    std::string out;
    std::size_t at = 0;
    CaseMode mode = CaseMode::Preserve;
    // Source characters the slot does not accept are lost for later slots too; when none fits, the
    // source is used up and nothing is written.
    const auto take_next = [&](auto&& accepts) {
        while (at < s.size() && !accepts(s[at])) ++at;
        if (at < s.size()) write_cased(out, s[at++], mode);
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        switch (p[i]) {
            case U'?':
                if (at < s.size()) write_cased(out, s[at++], mode);
                break;
            case U'A': take_next(alphabetic); break;
            case U'X': take_next([](char32_t c) { return alphabetic(c) || numeric(c); }); break;
            case U'9': take_next([](char32_t c) { return c >= U'0' && c <= U'9'; }); break;
            case U'*':
                while (at < s.size()) write_cased(out, s[at++], mode);
                break;
            // The mode lasts until the next mode sign and changes source characters only, not the
            // picture's literals: `>A<A` over "jo" gives "Jo".
            case U'>': mode = CaseMode::Upper; break;
            case U'<': mode = CaseMode::Lower; break;
            case U'=': mode = CaseMode::Preserve; break;
            case U'\\':
                // At the picture's end there is nothing to escape, so `i` stays and the backslash
                // itself is written.
                if (i + 1 < p.size()) ++i;
                append_code_point(out, p[i]);
                break;
            default: append_code_point(out, p[i]); break;
        }
    }
    return out;
}

}  // namespace folionix::js

/*
 * Turns a stored field value into display text: a visitor picks a branch by the format's type,
 * which reads the value as a number, a date or mask input and writes it out in the format's style.
 * Numbers go through parse_number, which reduces the separators to a single "." style before
 * reading, and then format_decimal, which writes the magnitude only, so the visitor adds the sign.
 * A branch that cannot read the value returns it as it came.
 */
#include "forms/af/number_format.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "base/white_space.hpp"
#include "forms/af/date_time.hpp"
#include "forms/af/mask.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

// Every double's decimal expansion ends within 1074 places; 309 integer digits at most.
constexpr int kMaxExactDecimals = 1074;
// Room for the longest expansion: 309 integer digits, the point and 1074 places make 1384
// characters.
constexpr std::size_t kExactBufferSize = 1400;

// These characters are dropped wherever they stand, so "1 234" reads as 1234. The apostrophe is
// among them because style 4 groups with it. A "%" goes without any scaling.
bool is_dropped_sign(char32_t c) {
    return base::is_white_space(c) || c == '$' || c == '%' || c == '\'' || c == 0x00A3 ||
           c == 0x00A5 || c == 0x20AC;
}

void replace_all(std::string& text, char from, std::string_view to) {
    std::string out;
    for (char c : text) {
        if (c == from) {
            out += to;
        } else {
            out += c;
        }
    }
    text = std::move(out);
}

// Both members come from literals in separators_of, so the view stays valid after that function
// returns.
struct Separators {
    std::string_view group;
    char point;
};

Separators separators_of(std::uint8_t style) {
    switch (style) {
        case 1:
            return {"", '.'};
        case 2:
            return {".", ','};
        case 3:
            return {"", ','};
        case 4:
            return {"'", '.'};
        default:
            return {",", '.'};
    }
}

}  // namespace

std::optional<double> parse_number(std::string_view text, std::uint8_t separator_style) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    std::u32string kept;
    for (char32_t c : code_points(trimmed)) {
        if (!is_dropped_sign(c)) {
            kept.push_back(c);
        }
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    // Must be settled before the parentheses are stripped below. "(5.00)" gives -5; a parenthesis
    // at one end only is stripped without changing the sign.
    const bool accounting_negative = kept.front() == '(' && kept.back() == ')';
    while (!kept.empty() && kept.front() == '(')
        kept.erase(kept.begin());
    while (!kept.empty() && kept.back() == ')')
        kept.pop_back();
    std::string cleaned = utf8_of(kept);

    const std::size_t last_comma = cleaned.rfind(',');
    const std::size_t last_point = cleaned.rfind('.');
    const bool has_comma = last_comma != std::string::npos;
    const bool has_point = last_point != std::string::npos;
    // With both marks present, the one further right is the decimal mark: "1.234,56" loses its
    // points and becomes 1234.56, while "1,234.56" just loses its commas.
    if (has_point) {
        if (has_comma && last_point < last_comma) {
            replace_all(cleaned, '.', "");
            replace_all(cleaned, ',', ".");
        } else {
            replace_all(cleaned, ',', "");
        }
    } else if (has_comma &&
               (uses_decimal_comma(separator_style) || cleaned.size() - last_comma - 1 != 3)) {
        // Reached for styles 2 and 3, or when the last comma is not followed by exactly three
        // characters. In style 0 "12,5" becomes 12.5, but "1,234" goes to the branch below and
        // becomes 1234.
        replace_all(cleaned, ',', ".");
    } else {
        replace_all(cleaned, ',', "");
    }

    auto number = read_float(cleaned);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return accounting_negative ? -*number : *number;
}

std::string format_decimal(double number, std::uint8_t decimals, std::uint8_t separator_style) {
    const double magnitude = std::isfinite(number) ? std::fabs(number) : 0.0;
    // Rounding works on the exact decimal expansion of the double, so 2.675 (stored just below
    // 2.675) gives 2.67, where scaling by 100 in floating point would round up to 267.5 first.
    std::array<char, kExactBufferSize> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                         std::chars_format::fixed, kMaxExactDecimals);
    const std::string_view exact(buffer.data(), ec == std::errc() ? end : buffer.data());
    const std::size_t exact_point = exact.find('.');
    std::string digits(exact.substr(0, exact_point));
    std::string fraction(exact_point == std::string_view::npos ? std::string_view()
                                                               : exact.substr(exact_point + 1));
    // The rounding test reads fraction[decimals], so that index has to exist. The sum is computed
    // as unsigned int, so 255 decimals ask for 256 digits and do not wrap to 0.
    fraction.resize(std::max<std::size_t>(fraction.size(), decimals + 1u), '0');
    // One digit is enough to decide, because the digits after it can't turn a 4 into a half. 2.5
    // with no decimals gives 3.
    const bool round_up = fraction[decimals] >= '5';
    fraction.resize(decimals);
    if (round_up) {
        // The carry runs over integer and fraction digits as one string. For 9.996 with 2
        // decimals, "999" turns into "000", gains a leading "1" and is split again into "10" and
        // "00".
        std::string all = digits + fraction;
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') {
            all[--i] = '0';
        }
        if (i == 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[i - 1];
        }
        digits = all.substr(0, all.size() - decimals);
        fraction = all.substr(all.size() - decimals);
    }
    const Separators separators = separators_of(separator_style);

    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the count of digits from it to the end is a
        // multiple of three: in "1234567" before the 2 and the 5. Testing i > 0 keeps "123" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += separators.group;
        }
        out += digits[i];
    }
    if (decimals > 0) {
        out += separators.point;
        out += fraction;
    }
    return out;
}

std::string format_value(const FieldFormat& format, std::string_view value) {
    if (value.empty()) {
        return {};
    }
    // Formatter holds only a reference, so this copy has to live until std::visit returns.
    const std::string unchanged(value);
    struct Formatter {
        const std::string& value;
        std::string operator()(const NoFormat&) const { return value; }
        std::string operator()(const NumberFormat& f) const {
            const auto number = parse_number(value, f.separator_style);
            if (!number) {
                return value;
            }
            std::string text = format_decimal(*number, f.decimals, f.separator_style);
            if (!f.currency.empty()) {
                text = f.currency_prepend ? f.currency + text : text + f.currency;
            }
            // The sign is put on after the currency, so it encloses or precedes the symbol: -5
            // with "$" in front gives "($5)" or "-$5".
            if (*number < 0) {
                const bool parentheses = f.negative_style == 2 || f.negative_style == 3;
                text = parentheses ? fmt::format("({})", text) : fmt::format("-{}", text);
            }
            return text;
        }
        std::string operator()(const PercentFormat& f) const {
            const auto number = parse_number(value, f.separator_style);
            if (!number) {
                return value;
            }
            // The stored value is a fraction of one, so 0.25 is shown as "25%".
            const std::string text =
                format_decimal(std::fabs(*number) * 100, f.decimals, f.separator_style);
            return fmt::format("{}{}%", *number < 0 ? "-" : "", text);
        }
        std::string operator()(const SpecialFormat& f) const {
            return apply_mask(special_mask(f.special), value).value_or(value);
        }
        std::string operator()(const MaskFormat& f) const {
            return apply_mask(f.mask, value).value_or(value);
        }
        std::string operator()(const DateFormat& f) const { return date_time(f.picture); }
        std::string operator()(const TimeFormat& f) const { return date_time(f.picture); }
        // The same picture reads and writes, so a value that does not fit it is left unchanged
        // even when it is a date in another layout.
        std::string date_time(const std::string& picture) const {
            const auto parsed = parse_date_time(value, picture);
            return parsed ? format_date_time(*parsed, picture) : value;
        }
    };
    return std::visit(Formatter{unchanged}, format);
}

}  // namespace folionix::forms

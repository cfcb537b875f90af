#include "xfa/template_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/white_space.hpp"

namespace folionix::xfa {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(const std::string* value) {
    return value == nullptr ? std::string_view() : base::trim_white_space(*value);
}

// Where the first significant digit of a decimal stands: 1 for the units, 0 for the tenths,
// -1 for the hundredths, raised by the exponent ("e5"); a huge exponent saturates.
std::int64_t decimal_magnitude(std::string_view mantissa, std::string_view exponent) {
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    std::int64_t magnitude = 0;
    if (first != std::string_view::npos)
        magnitude = first < point ? static_cast<std::int64_t>(point - first)
                                  : -static_cast<std::int64_t>(first - point - 1);
    if (exponent.size() > 1) {
        std::string_view digits = exponent.substr(1);
        const bool down = digits.starts_with('-');
        if (digits.starts_with('+') || down) digits.remove_prefix(1);
        std::int64_t shift = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), shift);
        if (parsed.ec != std::errc()) shift = std::numeric_limits<std::int32_t>::max();
        shift = std::min<std::int64_t>(shift, std::numeric_limits<std::int32_t>::max());
        magnitude += down ? -shift : shift;
    }
    return magnitude;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text, bool exponent) {
    if (exponent) {
        std::string_view body = text;
        if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
        if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity"))
            return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        if (equals_ignoring_case(body, "nan")) return std::nan("");
    }
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
    const std::size_t start = i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size()) {
        if (!exponent || (text[i] != 'e' && text[i] != 'E')) return std::nullopt;
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponent_digits = j;
        while (j < text.size() && is_digit(text[j])) ++j;
        if (j == exponent_digits || j != text.size()) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    // Out of range leaves the value untouched: beyond the largest double it is infinite (which
    // the callers refuse or clamp), below the smallest it is zero.
    if (error == std::errc::result_out_of_range)
        value = decimal_magnitude(text.substr(start, i - start), text.substr(i)) > 0 ? HUGE_VAL : 0;
    return negative ? -value : value;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parse_measurement(std::string_view text) {
    text = base::trim_white_space(text);
    const auto unit_at = std::find_if(text.begin(), text.end(),
                                      [](char c) { return is_ascii_letter(c) || c == '%'; });
    const std::string_view number =
        base::trim_white_space(text.substr(0, static_cast<std::size_t>(unit_at - text.begin())));
    const std::string_view unit =
        base::trim_white_space(text.substr(static_cast<std::size_t>(unit_at - text.begin())));
    const auto value = parse_decimal(number, false);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    double factor = 1;
    if (unit.empty()) factor = 1;
    else if (unit == "pt") factor = 1;
    else if (unit == "mm") factor = 72 / 25.4;
    else if (unit == "cm") factor = 720 / 25.4;
    else if (unit == "in") factor = 72;
    else if (unit == "px") factor = 0.75;
    else if (unit == "pc") factor = 12;
    else return std::nullopt;
    return std::clamp(*value * factor, -100'000.0, 100'000.0);
}

std::optional<Rgb> parse_color(std::string_view text) {
    double parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos && i < 2) return std::nullopt;
        const auto value = parse_decimal(base::trim_white_space(text.substr(0, comma)), true);
        if (!value) return std::nullopt;
        parts[i] = std::isfinite(*value) ? std::clamp(*value / 255, 0.0, 1.0) : 0.0;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

std::optional<std::int64_t> parse_int_attr(const Element& element, std::string_view name) {
    std::string_view text = trimmed(element.attr(name));
    // One sign at most: "+-5" is no number.
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    const std::string_view digits = !plus && text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<HAlign> parse_halign(const std::string* value) {
    if (value == nullptr) return std::nullopt;
    const std::string_view v = trimmed(value);
    if (v == "left") return HAlign::Left;
    if (v == "center") return HAlign::Center;
    if (v == "right") return HAlign::Right;
    if (v == "justify" || v == "justifyAll") return HAlign::Justify;
    return std::nullopt;
}

std::optional<VAlign> parse_valign(const std::string* value) {
    const std::string_view v = trimmed(value);
    if (v == "top") return VAlign::Top;
    if (v == "middle") return VAlign::Middle;
    if (v == "bottom") return VAlign::Bottom;
    return std::nullopt;
}

std::pair<double, double> parse_anchor(const std::string* value) {
    if (value == nullptr) return {0, 0};
    const std::string_view v = trimmed(value);
    if (v.size() < 5) return {0, 0};
    if (v.size() == 5) return {v == "Right" ? 1.0 : 0.0, 0};
    const double vertical = v.starts_with("middle") ? 0.5 : v.starts_with("bottom") ? 1 : 0;
    const double horizontal = v.ends_with("Center") ? 0.5 : v.ends_with("Right") ? 1 : 0;
    return {horizontal, vertical};
}

LayoutKind parse_layout_attr(const std::string* value) {
    const std::string_view v = trimmed(value);
    if (v == "tb") return LayoutKind::Tb;
    if (v == "lr-tb") return LayoutKind::LrTb;
    if (v == "rl-tb") return LayoutKind::RlTb;
    if (v == "table") return LayoutKind::Table;
    if (v == "row") return LayoutKind::Row;
    return LayoutKind::Position;
}

Presence parse_presence(const std::string* value) {
    const std::string_view v = trimmed(value);
    if (v == "invisible") return Presence::Invisible;
    if (v == "hidden") return Presence::Hidden;
    if (v == "inactive") return Presence::Inactive;
    return Presence::Visible;
}

std::optional<double> measurement_attr(const Element& element, std::string_view name) {
    const std::string* value = element.attr(name);
    return value == nullptr ? std::nullopt : parse_measurement(*value);
}

}  // namespace folionix::xfa

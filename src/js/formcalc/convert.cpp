/*
 * Turns FormCalc values into numbers, text and truth values, and numbers back into text. A Node
 * reference is first read through node_value, which yields Null, Number or Text, so the
 * conversions that recurse on a node stop after one more step. Text becomes a number through
 * number_prefix, which finds the numeric part and hands it to convert_decimal. The argument
 * readers evaluate a built-in's argument and then apply the same conversions, so operators and
 * built-ins agree on what a value means.
 */
#include "js/formcalc/convert.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "js/formcalc/eval.hpp"
#include "js/script_wait.hpp"

namespace folionix::js::formcalc {
namespace {

// A correctly rounded conversion of a decimal literal; "1e999" is not finite and gives none,
// an underflow gives zero.
std::optional<double> convert_decimal(std::string_view text) {
    // std::from_chars accepts a leading minus but no plus, so "+5" would fail without this.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use; a leftover such as the ".3" of
    // "1.2.3" means the text as a whole is no number.
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // Overflow and underflow report the same error code and leave value untouched, so the
        // exponent's sign has to tell them apart: "1e-999" goes on to zero, "1e999" gives none.
        const bool tiny = text.find("e-") != std::string_view::npos ||
                          text.find("E-") != std::string_view::npos;
        if (!tiny) {
            return std::nullopt;
        }
        // The sign survives an underflow: "-1e-999" becomes -0.0.
        return text.front() == '-' ? -0.0 : 0.0;
    }
    // from_chars also reads the words "inf" and "nan", which are not finite decimals.
    if (ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Value node_value(const FormAccess& form, std::size_t index) {
    const auto node = form.node(index);
    if (!node || node->removed || node->value.empty()) {
        return Value::null();
    }
    // A numeric node whose text has no numeric prefix falls through and stays text.
    if (node->numeric) {
        if (const auto number = number_prefix(node->value)) {
            return Value::of_number(*number);
        }
    }
    return Value::of_text(node->value);
}

// A list counts as its first element, found recursively when lists are nested; the object kinds
// count as 0.
double to_number(const FormAccess& form, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return 0;
        case Value::Kind::Number:
            return value.number;
        case Value::Kind::Text:
            return number_prefix(value.text).value_or(0);
        case Value::Kind::Node:
            return to_number(form, node_value(form, value.node));
        case Value::Kind::List:
            return value.items.empty() ? 0 : to_number(form, value.items.front());
        default:
            return 0;
    }
}

std::string to_text(const FormAccess& form, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return {};
        case Value::Kind::Number:
            return number_to_text(value.number);
        case Value::Kind::Text:
            return value.text;
        case Value::Kind::Node:
            return to_text(form, node_value(form, value.node));
        case Value::Kind::List:
            return value.items.empty() ? std::string() : to_text(form, value.items.front());
        case Value::Kind::Host:
            return "host";
        case Value::Kind::Layout:
            return "layout";
        case Value::Kind::Event:
            return "event";
        case Value::Kind::Xfa:
            return "xfa";
        case Value::Kind::InstanceManager:
            return "instanceManager";
        case Value::Kind::Opaque:
            return {};
    }
    return {};
}

// Text is true when its numeric prefix is not zero: "3 apples" is true, "0.0" and "abc" are false.
// A list is judged by its length alone, so a list holding just 0 is true although to_number makes
// it 0.
bool is_true(const FormAccess& form, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return false;
        case Value::Kind::Number:
            return value.number != 0 && !std::isnan(value.number);
        case Value::Kind::Text: {
            const auto number = number_prefix(value.text);
            return number && *number != 0;
        }
        case Value::Kind::Node:
            return is_true(form, node_value(form, value.node));
        case Value::Kind::List:
            return !value.items.empty();
        default:
            return true;
    }
}

// Looks at the node itself and does not go through node_value. An empty Text value is not empty
// here, while a node whose text is empty is; the elements of a list are not examined.
bool is_empty_value(const FormAccess& form, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::List:
            return value.items.empty();
        case Value::Kind::Node: {
            const auto node = form.node(value.node);
            return !node || node->removed || node->value.empty();
        }
        default:
            return false;
    }
}

std::string number_to_text(double x) {
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::isinf(x)) {
        return x > 0 ? "Infinity" : "-Infinity";
    }
    // Below 10^15 a whole double is exact and fits std::int64_t, so the cast cannot overflow.
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        if (x == 0) {
            return "0";
        }
        return std::to_string(static_cast<std::int64_t>(x));
    }
    // The shortest decimal that reads back as x, unless it needs more than 12 decimals: then
    // x rounded to 12. Writing 12 decimals always would show digits below the precision of a
    // large number (904195.17 as 904195.170000000042).
    std::array<char, 400> buffer{};
    // Fixed notation writes out long runs of zeros: 5e-324 takes 326 characters, which the buffer
    // of 400 holds.
    auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed)
            .ptr;
    std::string text(buffer.data(), end);
    // 0.1 + 0.2 has 17 decimals in its shortest form (0.30000000000000004); it is written again as
    // 0.300000000000 and trimmed below to 0.3.
    if (const std::size_t point = text.find('.');
        point != std::string::npos && text.size() - point - 1 > 12) {
        end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                            std::chars_format::fixed, 12)
                  .ptr;
        text.assign(buffer.data(), end);
    }
    // Zeros may be dropped only behind a point; 1e20 gets here without one and would otherwise
    // shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    // A small negative number such as -1e-13 rounds to -0.000000000000 and is trimmed to "-0".
    if (text == "-0" || text.empty()) {
        return "0";
    }
    return text;
}

// Scans once and moves end only past a digit, so an unfinished tail is dropped: "7." reads 7 and
// "1e+" reads 1. A second point or exponent ends the prefix, so "1.2.3" reads 1.2.
std::optional<double> number_prefix(std::string_view text) {
    text = base::trim_white_space(text);
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        i = 1;
    }
    bool digit = false;
    bool point = false;
    bool exponent = false;
    std::size_t end = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (is_digit(c)) {
            digit = true;
            end = i + 1;
            ++i;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            ++i;
        } else if ((c == 'e' || c == 'E') && digit && !exponent) {
            exponent = true;
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
                ++i;
            }
        } else if (digit) {
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) {
        return std::nullopt;
    }
    return convert_decimal(text.substr(0, end));
}

bool is_number_text(std::string_view text) {
    text = base::trim_white_space(text);
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        body.remove_prefix(1);
    }
    // Keeps out "inf" and a doubled sign such as "+-5", which convert_decimal would accept after
    // removing the plus.
    if (body.empty() || !(is_digit(body[0]) || body[0] == '.')) {
        return false;
    }
    for (const char c : body) {
        if (!is_digit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
            return false;
        }
    }
    // The character test above lets "1-2" through; convert_decimal rejects it because from_chars
    // stops at the second sign.
    return convert_decimal(text).has_value();
}

std::string format_fixed(double x, unsigned decimals) {
    const unsigned k = decimals < 20 ? decimals : 20;
    const double scale = std::pow(10.0, static_cast<double>(k));
    // std::to_chars alone would round an exact tie to the even digit: 0.125 at 2 decimals would
    // give 0.12. Scaling gives 12.5, which std::round takes to 13, hence 0.13.
    double rounded = std::round(x * scale) / scale;
    // The product can overflow for a large x, such as 1e300 at 20 decimals; x is then written
    // unscaled.
    if (!std::isfinite(rounded)) {
        rounded = x;
    }
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                   std::chars_format::fixed, static_cast<int>(decimals))
                         .ptr;
    return std::string(buffer.data(), end);
}

Result<double> arg_number(Interp& interp, std::span<const ExprPtr> args, std::size_t i) {
    if (i >= args.size()) {
        return 0.0;
    }
    const Value value = FOLIONIX_TRY(eval_arg(interp, args, i));
    return to_number(interp.form, value);
}

Result<std::string> arg_text(Interp& interp, std::span<const ExprPtr> args, std::size_t i) {
    if (i >= args.size()) {
        return std::string();
    }
    const Value value = FOLIONIX_TRY(eval_arg(interp, args, i));
    return to_text(interp.form, value);
}

bool is_limit_error(const Error& error) {
    // Limits are recognised by their exact wording, so a message changed where it is raised, as in
    // charge or exec_block, must be changed here too.
    static constexpr std::array<std::string_view, 7> kLimits = {
        "a list is too long",
        "a string is too long",
        "the script ran too long",
        "the script is nested too deeply",
        "functions are nested too deeply",
        "the script looped too many times",
        kStoppedText,
    };
    for (const std::string_view limit : kLimits) {
        if (error.to_string() == limit) {
            return true;
        }
    }
    return false;
}

}  // namespace folionix::js::formcalc

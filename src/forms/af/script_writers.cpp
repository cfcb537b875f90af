/*
 * Turns the typed format, range and calculation records of a form field into the text of the AF...
 * JavaScript calls, with nullopt standing for "no script". The builders are independent of each
 * other and hold no state; they meet in js_string_literal, which quotes text handed to a call. A
 * calculation written in field notation also goes through sfn_to_javascript, a one-pass scanner
 * that copies numbers and operators and wraps names. Text is walked by code point and comes back
 * as UTF-8.
 */
#include "forms/af/script_writers.hpp"

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "forms/af/text_classes.hpp"

namespace folionix::forms {

namespace {

std::string bool_text(bool value) {
    return value ? "true" : "false";
}

// Besides being copied through, these characters end a field name, so a name that contains one
// must escape it with a backslash.
bool is_sfn_operator(char32_t c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')';
}

}  // namespace

std::string js_string_literal(std::string_view text) {
    std::string out = "\"";
    for (char32_t c : code_points(text)) {
        switch (c) {
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            default:
                break;
        }
        if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            out += fmt::format("\\u{:04X}\\u{:04X}", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            out += fmt::format("\\u{:04X}", static_cast<std::uint32_t>(c));
        }
    }
    out += '"';
    return out;
}

std::optional<std::pair<std::string, std::string>> build_format_scripts(const FieldFormat& format) {
    using Pair = std::optional<std::pair<std::string, std::string>>;
    struct Writer {
        Pair operator()(const NoFormat&) const { return std::nullopt; }
        Pair operator()(const NumberFormat& f) const {
            // Both scripts get the same argument list, built once so that the keystroke check and
            // the display can't disagree.
            const std::string args = fmt::format(
                "{}, {}, {}, 0, {}, {}", f.decimals, f.separator_style, f.negative_style,
                js_string_literal(f.currency), bool_text(f.currency_prepend));
            return std::pair{fmt::format("AFNumber_Format({});", args),
                             fmt::format("AFNumber_Keystroke({});", args)};
        }
        Pair operator()(const PercentFormat& f) const {
            return std::pair{
                fmt::format("AFPercent_Format({}, {});", f.decimals, f.separator_style),
                fmt::format("AFPercent_Keystroke({}, {});", f.decimals, f.separator_style)};
        }
        Pair operator()(const DateFormat& f) const {
            const std::string picture = js_string_literal(f.picture);
            return std::pair{fmt::format("AFDate_FormatEx({});", picture),
                             fmt::format("AFDate_KeystrokeEx({});", picture)};
        }
        Pair operator()(const TimeFormat& f) const {
            const std::string picture = js_string_literal(f.picture);
            return std::pair{fmt::format("AFTime_FormatEx({});", picture),
                             fmt::format("AFTime_KeystrokeEx({});", picture)};
        }
        Pair operator()(const SpecialFormat& f) const {
            return std::pair{fmt::format("AFSpecial_Format({});", f.special),
                             fmt::format("AFSpecial_Keystroke({});", f.special)};
        }
        Pair operator()(const MaskFormat& f) const {
            // The pair is present with an empty first half, which callers can tell from the
            // nullopt of NoFormat.
            return std::pair{std::string(),
                             fmt::format("AFSpecial_KeystrokeEx({});", js_string_literal(f.mask))};
        }
    };
    return std::visit(Writer{}, format);
}

std::optional<std::string> build_range_script(const std::optional<RangeCheck>& range) {
    if (!range) {
        return std::nullopt;
    }
    // A missing bound is written as false with 0 as filler, so the argument count stays at four.
    // With only a maximum of 10 the call is AFRange_Validate(false, 0, true, 10).
    return fmt::format("AFRange_Validate({}, {}, {}, {});", bool_text(range->min.has_value()),
                       number_text(range->min.value_or(0)), bool_text(range->max.has_value()),
                       number_text(range->max.value_or(0)));
}

std::optional<std::string> build_calculate_script(const Calculation& calculation) {
    if (const auto* simple = std::get_if<SimpleCalculation>(&calculation)) {
        std::string names;
        for (const std::string& name : simple->fields) {
            // A quoted name is at least two characters long, so an empty list here means the first
            // field, even when a field's own name is empty.
            if (!names.empty()) {
                names += ", ";
            }
            names += js_string_literal(name);
        }
        return fmt::format("AFSimple_Calculate({}, new Array({}));",
                           js_string_literal(calc_op_code(simple->op)), names);
    }
    if (const auto* expression = std::get_if<ExpressionCalculation>(&calculation)) {
        return fmt::format("/** BVCALC {} EVCALC **/ event.value = {};", expression->expression,
                           sfn_to_javascript(expression->expression));
    }
    return std::nullopt;
}

// Example: "price * 1.5" becomes AFMakeNumber(this.getField("price").value) * 1.5. Syntax isn't
// checked; operators and blanks come out in the order they went in.
std::string sfn_to_javascript(std::string_view expression) {
    const std::u32string s = code_points(expression);
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t c = s[i];
        if (base::is_white_space(c) || is_sfn_operator(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Tested before names, so a name can't start with a bare digit or point: "2nd" reads as
        // the number 2 and the name "nd", while "\2nd" is one name. Digits later in a name are
        // ordinary.
        if (is_plain_digit(c) || c == '.') {
            while (i < s.size() && (is_plain_digit(s[i]) || s[i] == '.')) {
                out.push_back(s[i++]);
            }
            continue;
        }
        // The character here is no blank, operator, digit or point, so the loop below consumes at
        // least one and the outer loop moves on.
        std::u32string name;
        while (i < s.size() && !base::is_white_space(s[i]) && !is_sfn_operator(s[i])) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                name.push_back(s[i + 1]);
                i += 2;
            } else if (s[i] == '\\') {
                // A backslash at the very end has nothing to escape and is dropped.
                ++i;
            } else {
                name.push_back(s[i++]);
            }
        }
        const std::string call =
            fmt::format("AFMakeNumber(this.getField({}).value)", js_string_literal(utf8_of(name)));
        out += code_points(call);
    }
    return utf8_of(out);
}

}  // namespace folionix::forms

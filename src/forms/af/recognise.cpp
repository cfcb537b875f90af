/*
 * Maps known script calls to format, range and calculation records. Each recogniser has find_call
 * locate a call by name and read its literal arguments, then fills a record from them by position.
 * For formats, a call whose arguments can't be read lets the next name be tried, while a call that
 * was read but holds an unusable argument ends the search with no format. Calculations can also
 * come from an expression between two markers, which is looked for before the call.
 */
#include "forms/af/recognise.hpp"

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "forms/af/script_calls.hpp"

namespace folionix::forms {

namespace {

// The outcome of trying one format call: not found (try the next name), or decided.
using FormatTry = std::optional<std::optional<FieldFormat>>;

// A missing argument counts as 0, like one without a number, so a shortened call gets the first
// style or picture.
std::uint8_t count_of(const ScriptArgs& args, std::size_t index) {
    const ScriptValue* value = argument(args, index);
    return value ? value->small_count() : 0;
}

std::optional<std::string> argument_text(const ScriptArgs& args, std::size_t index) {
    const ScriptValue* value = argument(args, index);
    return value ? value->as_text() : std::nullopt;
}

// The outer optional is empty when find_call gives no arguments; the inner one is empty when the
// call was read but can't be used. The function must be one of the names in parse_format_script,
// because the last return treats any other name as AFSpecial_Format.
FormatTry try_format(std::string_view script, std::string_view function) {
    const auto args = find_call(script, function);
    if (!args) {
        return std::nullopt;
    }
    if (function == "AFNumber_Format") {
        NumberFormat format;
        format.decimals = count_of(*args, 0);
        format.separator_style = count_of(*args, 1);
        format.negative_style = count_of(*args, 2);
        // Argument 3 is not read; the currency text is argument 4.
        format.currency = argument_text(*args, 4).value_or("");
        // Without a sixth argument the symbol goes in front, which is also the record's default.
        format.currency_prepend = args->size() <= 5 || (*args)[5].truth();
        return FieldFormat(format);
    }
    if (function == "AFPercent_Format") {
        return FieldFormat(PercentFormat{count_of(*args, 0), count_of(*args, 1)});
    }
    if (function == "AFDate_FormatEx" || function == "AFTime_FormatEx" ||
        function == "AFSpecial_KeystrokeEx") {
        const auto text = argument_text(*args, 0);
        if (!text) {
            // An empty inner optional means "decided, no format". Returning std::nullopt here
            // would make the caller try the next name.
            return std::optional<FieldFormat>();
        }
        if (function == "AFDate_FormatEx")
            return FieldFormat(DateFormat{*text});
        if (function == "AFTime_FormatEx")
            return FieldFormat(TimeFormat{*text});
        return FieldFormat(MaskFormat{*text});
    }
    if (function == "AFDate_Format") {
        const std::uint8_t index = count_of(*args, 0);
        // The index comes from the script and must be checked before the array is read. A call
        // without arguments gets index 0, "m/d", and 14 or more gives no format.
        if (index >= kDatePictures.size()) {
            return std::optional<FieldFormat>();
        }
        return FieldFormat(DateFormat{std::string(kDatePictures[index])});
    }
    if (function == "AFTime_Format") {
        const std::uint8_t index = count_of(*args, 0);
        if (index >= kTimePictures.size()) {
            return std::optional<FieldFormat>();
        }
        return FieldFormat(TimeFormat{std::string(kTimePictures[index])});
    }
    // AFSpecial_Format
    return FieldFormat(SpecialFormat{std::min<std::uint8_t>(count_of(*args, 0), 3)});
}

// Blank pieces are dropped, so "a, ,b," gives "a" and "b". The piece after the last comma is
// handled before the loop ends.
std::vector<std::string> split_names(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = base::trim_white_space(text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!piece.empty()) {
            names.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            return names;
        }
        start = comma + 1;
    }
}

}  // namespace

std::string_view calc_op_code(CalcOp op) {
    switch (op) {
        case CalcOp::Sum:
            return "SUM";
        case CalcOp::Product:
            return "PRD";
        case CalcOp::Average:
            return "AVG";
        case CalcOp::Minimum:
            return "MIN";
        case CalcOp::Maximum:
            return "MAX";
    }
    return "SUM";
}

// Searches by way of calc_op_code, so the codes are written in one place. A new operation must
// also join this list, or its code would not be read back. Case counts: "sum" gives none.
std::optional<CalcOp> calc_op_from_code(std::string_view code) {
    for (CalcOp op :
         {CalcOp::Sum, CalcOp::Product, CalcOp::Average, CalcOp::Minimum, CalcOp::Maximum}) {
        if (calc_op_code(op) == code) {
            return op;
        }
    }
    return std::nullopt;
}

std::optional<FieldFormat> parse_format_script(std::string_view script) {
    // The order matters when a script holds more than one of these calls: the earlier name here
    // wins, wherever its call stands in the script.
    constexpr std::string_view kOrder[] = {
        "AFNumber_Format", "AFPercent_Format", "AFDate_FormatEx",  "AFDate_Format",
        "AFTime_FormatEx", "AFTime_Format",    "AFSpecial_Format", "AFSpecial_KeystrokeEx"};
    for (std::string_view function : kOrder) {
        if (FormatTry tried = try_format(script, function)) {
            return *tried;
        }
    }
    return std::nullopt;
}

std::optional<RangeCheck> parse_range_script(std::string_view script) {
    const auto args = find_call(script, "AFRange_Validate");
    if (!args) {
        return std::nullopt;
    }
    // A "nan" bound would compare false with everything and an infinite one bounds nothing.
    const auto bound = [&](std::size_t flag, std::size_t value) -> std::optional<double> {
        // The value follows its flag, so checking the size against the value covers both.
        // AFRange_Validate(true, 1, false, 9) gives a minimum of 1 and no maximum.
        if (args->size() <= value || !(*args)[flag].truth()) {
            return std::nullopt;
        }
        const auto number = (*args)[value].as_number();
        return number && std::isfinite(*number) ? number : std::nullopt;
    };
    RangeCheck range;
    range.min = bound(0, 1);
    range.max = bound(2, 3);
    return range;
}

std::optional<Calculation> parse_calculate_script(std::string_view script) {
    const std::size_t begin = script.find("BVCALC");
    const std::size_t end = script.find("EVCALC");
    if (begin != std::string_view::npos && end != std::string_view::npos) {
        // 6 is the length of "BVCALC". An end marker before this point gives none, since end -
        // after_begin would wrap around to a huge length.
        const std::size_t after_begin = begin + 6;
        if (end < after_begin) {
            return std::nullopt;
        }
        return Calculation(ExpressionCalculation{
            std::string(base::trim_white_space(script.substr(after_begin, end - after_begin)))});
    }
    const auto args = find_call(script, "AFSimple_Calculate");
    if (!args || args->size() < 2) {
        return std::nullopt;
    }
    const auto code = (*args)[0].as_text();
    const auto op = code ? calc_op_from_code(*code) : std::nullopt;
    if (!op) {
        return std::nullopt;
    }
    // The field names come either as one comma-separated text or as an array; other kinds are not
    // recognised.
    const ScriptValue& names = (*args)[1];
    if (names.kind == ScriptValue::Kind::Text) {
        return Calculation(SimpleCalculation{*op, split_names(names.text)});
    }
    if (names.kind == ScriptValue::Kind::Array) {
        return Calculation(SimpleCalculation{*op, text_list(names.items)});
    }
    return std::nullopt;
}

}  // namespace folionix::forms

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace folionix::forms {

// The display formats that the AF format and keystroke calls describe.
struct NoFormat {
    bool operator==(const NoFormat&) const = default;
};
struct NumberFormat {
    std::uint8_t decimals = 0;
    std::uint8_t separator_style =
        0;  // 0 "1,234.5", 1 "1234.5", 2 "1.234,5", 3 "1234,5", 4 "1'234.5"
    std::uint8_t negative_style = 0;  // 2 and 3: in parentheses; others: minus sign
    std::string currency;
    bool currency_prepend = true;
    bool operator==(const NumberFormat&) const = default;
};
struct PercentFormat {
    std::uint8_t decimals = 0;
    std::uint8_t separator_style = 0;
    bool operator==(const PercentFormat&) const = default;
};
struct DateFormat {
    std::string picture;
    bool operator==(const DateFormat&) const = default;
};
struct TimeFormat {
    std::string picture;
    bool operator==(const TimeFormat&) const = default;
};
struct SpecialFormat {
    std::uint8_t special = 0;  // 0 zip, 1 zip+4, 2 phone, 3 social security number
    bool operator==(const SpecialFormat&) const = default;
};
struct MaskFormat {
    std::string mask;
    bool operator==(const MaskFormat&) const = default;
};

using FieldFormat = std::variant<NoFormat, NumberFormat, PercentFormat, DateFormat, TimeFormat,
                                 SpecialFormat, MaskFormat>;

// The validate rule: the value must lie within the bounds that are present.
struct RangeCheck {
    std::optional<double> min;
    std::optional<double> max;
    bool operator==(const RangeCheck&) const = default;
};

enum class CalcOp : std::uint8_t { Sum, Product, Average, Minimum, Maximum };

// The code that names an operation in scripts ("SUM", "PRD", "AVG", "MIN", "MAX").
std::string_view calc_op_code(CalcOp op);
std::optional<CalcOp> calc_op_from_code(std::string_view code);

struct NoCalculation {
    bool operator==(const NoCalculation&) const = default;
};
struct SimpleCalculation {
    CalcOp op = CalcOp::Sum;
    std::vector<std::string> fields;
    bool operator==(const SimpleCalculation&) const = default;
};
// A calculation in simplified field notation ("Price * Quantity").
struct ExpressionCalculation {
    std::string expression;
    bool operator==(const ExpressionCalculation&) const = default;
};

using Calculation = std::variant<NoCalculation, SimpleCalculation, ExpressionCalculation>;

// The pictures of AFDate_Format and AFTime_Format by index.
inline constexpr std::array<std::string_view, 14> kDatePictures{
    "m/d",         "m/d/yy",       "mm/dd/yy",       "mm/yy",       "d-mmm",
    "d-mmm-yy",    "dd-mmm-yy",    "yy-mm-dd",       "mmm-yy",      "mmmm-yy",
    "mmm d, yyyy", "mmmm d, yyyy", "m/d/yy h:MM tt", "m/d/yy HH:MM"};
inline constexpr std::array<std::string_view, 4> kTimePictures{"HH:MM", "h:MM tt", "HH:MM:ss",
                                                               "h:MM:ss tt"};

}  // namespace folionix::forms

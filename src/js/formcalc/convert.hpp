#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "js/formcalc/error.hpp"
#include "js/formcalc/interp.hpp"

namespace folionix::js::formcalc {

// The conversions every operator and built-in applies to the values it is given.

// A node as plain data: Null when missing, removed or empty, a Number for a numeric node whose
// text reads as one, else its text.
Value node_value(const FormAccess& form, std::size_t index);

double to_number(const FormAccess& form, const Value& value);
std::string to_text(const FormAccess& form, const Value& value);
bool is_true(const FormAccess& form, const Value& value);
// Null, an empty list, or a node that is missing, removed or has an empty value.
bool is_empty_value(const FormAccess& form, const Value& value);

// Whole numbers below 10^15 without a point, others with at most 12 decimals and no digits
// below the number's precision.
std::string number_to_text(double x);
// The longest numeric prefix of the trimmed text, when finite ("12.5kg" reads 12.5).
std::optional<double> number_prefix(std::string_view text);
// The whole trimmed text is one finite decimal number.
bool is_number_text(std::string_view text);
// x rounded half away from zero to `decimals` places (at most 20) and written with exactly
// that many.
std::string format_fixed(double x, unsigned decimals);

// Argument i of a built-in call, evaluated, charged and dereferenced; 0 or the empty text, with
// nothing evaluated, when there is no such argument.
Result<double> arg_number(Interp& interp, std::span<const ExprPtr> args, std::size_t i);
Result<std::string> arg_text(Interp& interp, std::span<const ExprPtr> args, std::size_t i);

// The messages of exhausted limits and of a stopped run, which no script-level test may
// swallow.
bool is_limit_error(const Error& error);

}  // namespace folionix::js::formcalc

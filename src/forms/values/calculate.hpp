#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/af/records.hpp"
#include "forms/error.hpp"
#include "forms/script_hook.hpp"

namespace folionix::forms {

// The value texts a field name stands for in a calculation.
using ValueLookup = std::function<std::vector<std::string>(std::string_view)>;

// One pass over the calculated fields in the form's calculation order (CO first, then the rest
// in list order); answers how many values were stored.
Result<std::uint64_t> recalculate(cos::Document& document, FieldScriptRunner& runner);

// The new value of a recognised calculation, or none when it gives no value.
std::optional<std::string> evaluate_calculation(const Calculation& calculation,
                                                const ValueLookup& lookup);

// Simplified field notation ("Price * Quantity"); none on a syntax error, a nesting deeper than
// 64 or a result that is not finite.
std::optional<double> evaluate_field_notation(std::string_view expression,
                                              const ValueLookup& lookup);

}  // namespace folionix::forms

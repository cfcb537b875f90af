#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "js/formcalc/eval.hpp"

namespace folionix::js::formcalc {

// The library of built-in functions. A built-in evaluates its own arguments, left to right and
// only those it needs: missing ones read as 0, the empty text or Null, surplus ones are never
// evaluated, and nothing checks the count.
using BuiltinFunction = Result<Value> (*)(Interp& interp, std::string_view written,
                                          std::span<const ExprPtr> args);

struct Builtin {
    std::string_view name;  // lower case
    BuiltinFunction run;
};

// The families, each a table of its names.
std::span<const Builtin> numeric_builtins();
std::span<const Builtin> date_builtins();
std::span<const Builtin> financial_builtins();
std::span<const Builtin> text_builtins();

// Every argument from `first` on, into one flat list: Null dropped, lists opened one level.
// Raw collection keeps node references and counts no value costs.
Result<std::vector<Value>> collect_args(Interp& interp, std::span<const ExprPtr> args,
                                        std::size_t first, bool raw);

}  // namespace folionix::js::formcalc

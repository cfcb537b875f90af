/*
 * Implements the numeric, counting, testing and evaluating built-ins, and dispatches calls to
 * built-ins of all four families by name. Functions receive unevaluated expressions, so each
 * decides what to evaluate and when: choose runs only the picked branch, and exists can turn a
 * failed evaluation into 0. call_builtin lowercases the name, looks it up in a merged table and
 * runs the entry. Failures travel back as Result errors, with FOLIONIX_TRY leaving the function
 * early.
 */
#include "js/formcalc/builtins.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/parser.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

using Args = std::span<const ExprPtr>;

Value number(double n) { return Value::of_number(n); }
Value truth(bool b) { return Value::of_number(b ? 1 : 0); }

Result<Value> fn_abs(Interp& interp, std::string_view, Args args) {
    return number(std::fabs(FOLIONIX_TRY(arg_number(interp, args, 0))));
}

Result<Value> fn_ceil(Interp& interp, std::string_view, Args args) {
    return number(std::ceil(FOLIONIX_TRY(arg_number(interp, args, 0))));
}

Result<Value> fn_floor(Interp& interp, std::string_view, Args args) {
    return number(std::floor(FOLIONIX_TRY(arg_number(interp, args, 0))));
}

Result<Value> fn_mod(Interp& interp, std::string_view, Args args) {
    const double a = FOLIONIX_TRY(arg_number(interp, args, 0));
    const double b = FOLIONIX_TRY(arg_number(interp, args, 1));
    if (b == 0) {
        return fail("division by zero");
    }
    // Truncating the quotient gives the result the sign of the dividend: for -7 and 3 the quotient
    // becomes -2, and -7 + 6 is -1.
    return number(a - b * std::trunc(a / b));
}

Result<Value> fn_round(Interp& interp, std::string_view, Args args) {
    const double n = FOLIONIX_TRY(arg_number(interp, args, 0));
    double places = 0;
    if (args.size() >= 2) {
        places = FOLIONIX_TRY(arg_number(interp, args, 1));
        // NaN is tested first because clamp would let it through. 2.7 places become 2, -1 becomes
        // 0 and 20 becomes 12.
        places = std::isnan(places) ? 0 : std::trunc(std::clamp(places, 0.0, 12.0));
    }
    const double factor = std::pow(10.0, places);
    // Ties round away from zero, so 2.5 gives 3 and -2.5 gives -3. With one place, 12.34 is scaled
    // to 123.4, rounded to 123 and scaled back to 12.3.
    return number(std::round(n * factor) / factor);
}

Result<std::vector<double>> collected_numbers(Interp& interp, Args args) {
    const std::vector<Value> values = FOLIONIX_TRY(collect_args(interp, args, 0, false));
    std::vector<double> numbers;
    numbers.reserve(values.size());
    for (const Value& value : values) {
        numbers.push_back(to_number(interp.form, value));
    }
    return numbers;
}

double sum_of(const std::vector<double>& numbers) {
    // Negative zero is the start value that changes no sum: adding only -0.0 items keeps the sign,
    // which a start of 0.0 would lose. With no items the sum is -0.0, which compares equal to 0.
    double sum = -0.0;
    for (const double n : numbers) {
        sum += n;
    }
    return sum;
}

Result<Value> fn_sum(Interp& interp, std::string_view, Args args) {
    return number(sum_of(FOLIONIX_TRY(collected_numbers(interp, args))));
}

Result<Value> fn_avg(Interp& interp, std::string_view, Args args) {
    const std::vector<double> numbers = FOLIONIX_TRY(collected_numbers(interp, args));
    // Answers null for no items, where the division would be 0/0.
    if (numbers.empty()) {
        return Value::null();
    }
    return number(sum_of(numbers) / static_cast<double>(numbers.size()));
}

// Shared by max and min. NaN items are passed over, since a NaN taken as best would lose no later
// comparison and so stay: the largest of NaN, 2 and 5 is 5.
Result<Value> extreme(Interp& interp, Args args, bool largest) {
    const std::vector<double> numbers = FOLIONIX_TRY(collected_numbers(interp, args));
    if (numbers.empty()) {
        return Value::null();
    }
    std::optional<double> best;
    for (const double n : numbers) {
        if (std::isnan(n)) {
            continue;
        }
        if (!best || (largest ? n > *best : n < *best)) {
            best = n;
        }
    }
    // Only NaN items: the first of them is the answer.
    return number(best.value_or(numbers.front()));
}

Result<Value> fn_max(Interp& interp, std::string_view, Args args) {
    return extreme(interp, args, true);
}

Result<Value> fn_min(Interp& interp, std::string_view, Args args) {
    return extreme(interp, args, false);
}

Result<Value> fn_count(Interp& interp, std::string_view, Args args) {
    // Asks for raw values because the loop has to see the nodes themselves to tell an empty field
    // from a filled one.
    const std::vector<Value> values = FOLIONIX_TRY(collect_args(interp, args, 0, true));
    double count = 0;
    for (const Value& value : values) {
        if (value.is(Value::Kind::Node)) {
            const auto node = interp.form.node(value.node);
            // Fields and exclusion groups count only with a non-empty value, other node classes by
            // being there. Anything that is not a node counts unless it is an empty list.
            const bool holds_value = node && ((node->node_class != NodeClass::Field &&
                                               node->node_class != NodeClass::ExclGroup) ||
                                              !node->value.empty());
            if (node && !node->removed && holds_value) {
                ++count;
            }
        } else if (!value.is(Value::Kind::List) || !value.items.empty()) {
            ++count;
        }
    }
    return number(count);
}

Result<Value> fn_choose(Interp& interp, std::string_view, Args args) {
    const Value chosen = FOLIONIX_TRY(eval_arg(interp, args, 0));
    const double i = to_number(interp.form, chosen);
    if (std::isnan(i) || std::isinf(i) || i < 1) {
        return Value::null();
    }
    const double position = std::trunc(i);
    // args[0] is the index itself, so valid positions run from 1 to size - 1. With two choices the
    // size is 3: position 2 picks the second, 3 gives null. The checks above also keep NaN and
    // infinity away from the cast.
    if (position >= static_cast<double>(args.size())) {
        return Value::null();
    }
    return eval_arg(interp, args, static_cast<std::size_t>(position));
}

Result<Value> fn_exists(Interp& interp, std::string_view, Args args) {
    if (args.empty()) {
        return number(0);
    }
    const Result<Value> target = eval_expr(interp, *args[0]);
    if (!target) {
        // Limit errors must be passed on, or a script could use this function to swallow the stop
        // and run on. Other errors just mean that the target does not exist.
        if (is_limit_error(target.error())) {
            return std::unexpected(target.error());
        }
        return number(0);
    }
    const FormAccess& form = interp.form;
    switch (target->kind) {
        case Value::Kind::Null:
            return number(0);
        case Value::Kind::Text:
            // A text is taken as a SOM expression and resolved from the current node.
            return truth(!form.resolve_som(form.current(), target->text).empty());
        case Value::Kind::Node: {
            const auto node = form.node(target->node);
            return truth(node && !node->removed);
        }
        case Value::Kind::List:
            return truth(!target->items.empty());
        default:
            return number(1);
    }
}

Result<Value> fn_hasvalue(Interp& interp, std::string_view, Args args) {
    if (args.empty()) {
        return number(0);
    }
    Value value = FOLIONIX_TRY(eval_expr(interp, *args[0]));
    value = FOLIONIX_TRY(charge_and_deref(interp, std::move(value)));
    // White space alone is no value, but a number is one even when it is 0.
    switch (value.kind) {
        case Value::Kind::Null:
            return number(0);
        case Value::Kind::Text:
            return truth(!base::trim_white_space(value.text).empty());
        case Value::Kind::List:
            return truth(!value.items.empty());
        default:
            return number(1);
    }
}

Result<Value> fn_oneof(Interp& interp, std::string_view, Args args) {
    const Value sought = FOLIONIX_TRY(eval_arg(interp, args, 0));
    const std::vector<Value> items = FOLIONIX_TRY(collect_args(interp, args, 1, false));
    for (const Value& item : items) {
        // Comparing can cost as much as both texts are long, so each item is charged before its
        // comparison.
        FOLIONIX_TRY_VOID(charge(
            interp, value_cost(interp.form, sought) + value_cost(interp.form, item) + 1));
        const Result<Value> equal = binary_op(interp, "==", sought, item);
        // A comparison that fails counts as not equal, and the search goes on.
        if (equal && is_true(interp.form, *equal)) {
            return number(1);
        }
    }
    return number(0);
}

// Both bounds are inclusive, so 5 lies within 1 to 5. All three arguments are evaluated before the
// first comparison, and a failed comparison answers 0.
Result<Value> fn_within(Interp& interp, std::string_view, Args args) {
    const Value v = FOLIONIX_TRY(eval_arg(interp, args, 0));
    const Value low = FOLIONIX_TRY(eval_arg(interp, args, 1));
    const Value high = FOLIONIX_TRY(eval_arg(interp, args, 2));
    const Result<Value> above = binary_op(interp, ">=", v, low);
    if (!above || !is_true(interp.form, *above)) {
        return number(0);
    }
    const Result<Value> below = binary_op(interp, "<=", v, high);
    return truth(below && is_true(interp.form, *below));
}

Result<Value> fn_eval(Interp& interp, std::string_view, Args args) {
    const std::string source = FOLIONIX_TRY(arg_text(interp, args, 0));
    // Charged before parsing, one unit per 16 bytes, so a source of 1600 bytes costs 100. The
    // block then runs in the same interpreter, and its last value is the result.
    FOLIONIX_TRY_VOID(charge(interp, source.size() / 16));
    const Block block = FOLIONIX_TRY(parse_script(source));
    BlockOutcome outcome = FOLIONIX_TRY(exec_block(interp, block));
    return std::move(outcome.last);
}

Result<Value> fn_ref(Interp& interp, std::string_view, Args args) {
    if (args.empty()) {
        return Value::null();
    }
    return eval_expr(interp, *args[0]);
}

// Refuses without evaluating the arguments; the message shows the name as the script spelled it.
Result<Value> fn_network(Interp&, std::string_view written, Args) {
    return fail(fmt::format("{}: network access is not available to form scripts", written));
}

// Names must be in lower case, because the lookup uses the lowercased name and would never find
// another spelling.
constexpr Builtin kNumeric[] = {
    {"abs", fn_abs},           {"ceil", fn_ceil},     {"floor", fn_floor},
    {"mod", fn_mod},           {"round", fn_round},   {"avg", fn_avg},
    {"count", fn_count},       {"max", fn_max},       {"min", fn_min},
    {"sum", fn_sum},           {"choose", fn_choose}, {"exists", fn_exists},
    {"hasvalue", fn_hasvalue}, {"oneof", fn_oneof},   {"within", fn_within},
    {"eval", fn_eval},         {"ref", fn_ref},       {"get", fn_network},
    {"post", fn_network},      {"put", fn_network},
};

const std::unordered_map<std::string_view, BuiltinFunction>& library() {
    // Built once, on the first call, and never freed, so it stays usable during process exit. The
    // keys are views, so the entry names must outlive the map. emplace keeps the first entry for a
    // name, so an earlier family wins over a later one.
    static const auto* table = [] {
        auto* map = new std::unordered_map<std::string_view, BuiltinFunction>();
        for (const auto family :
             {numeric_builtins(), date_builtins(), financial_builtins(), text_builtins()}) {
            for (const Builtin& entry : family) {
                map->emplace(entry.name, entry.run);
            }
        }
        return map;
    }();
    return *table;
}

}  // namespace

std::span<const Builtin> numeric_builtins() { return kNumeric; }

Result<std::vector<Value>> collect_args(Interp& interp, std::span<const ExprPtr> args,
                                        std::size_t first, bool raw) {
    // Starting past the last argument gives an empty list; subspan must not be called with an
    // offset beyond the end.
    if (first >= args.size()) {
        return std::vector<Value>();
    }
    return eval_list(interp, args.subspan(first), raw);
}

Result<Value> call_builtin(Interp& interp, std::string_view name, std::span<const ExprPtr> args) {
    const std::string lower = ascii_lower(name);
    const auto& functions = library();
    const auto found = functions.find(lower);
    if (found == functions.end()) {
        return fail(fmt::format("unknown function {}", name));
    }
    // The original spelling goes along, not the lowercased one, so that messages can quote it.
    return found->second(interp, name, args);
}

}  // namespace folionix::js::formcalc

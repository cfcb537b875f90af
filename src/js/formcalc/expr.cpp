#include <cmath>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"

namespace folionix::js::formcalc {
namespace {

enum class Order : std::uint8_t { Less, Equal, Greater, Unordered };

Order compare_numbers(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return Order::Unordered;
    }
    return a < b ? Order::Less : (a > b ? Order::Greater : Order::Equal);
}

Order compare_texts(std::string_view a, std::string_view b) {
    const int c = a.compare(b);  // bytes compared as unsigned chars
    return c < 0 ? Order::Less : (c > 0 ? Order::Greater : Order::Equal);
}

// A text that, trimmed, reads completely as a finite number.
std::optional<double> whole_number(std::string_view text) {
    if (!is_number_text(text)) {
        return std::nullopt;
    }
    return number_prefix(text);
}

Order compare_values(const FormAccess& form, const Value& left, const Value& right) {
    using Kind = Value::Kind;
    if (left.is(Kind::Null)) {
        return right.is(Kind::Null) ? Order::Equal : Order::Unordered;
    }
    if (right.is(Kind::Null)) {
        return Order::Unordered;
    }
    if (left.is(Kind::Number) && right.is(Kind::Text)) {
        if (const auto number = whole_number(right.text)) {
            return compare_numbers(left.number, *number);
        }
        return compare_texts(number_to_text(left.number), right.text);
    }
    if (left.is(Kind::Text) && right.is(Kind::Number)) {
        if (const auto number = whole_number(left.text)) {
            return compare_numbers(*number, right.number);
        }
        return compare_texts(left.text, number_to_text(right.number));
    }
    if (left.is(Kind::Text) && right.is(Kind::Text)) {
        const auto a = whole_number(left.text);
        const auto b = whole_number(right.text);
        if (a && b) {
            return compare_numbers(*a, *b);
        }
        return compare_texts(left.text, right.text);
    }
    return compare_numbers(to_number(form, left), to_number(form, right));
}

bool holds(std::string_view op, Order order) {
    if (op == "==") return order == Order::Equal;
    if (op == "<>") return order != Order::Equal;
    if (op == "<") return order == Order::Less;
    if (op == "<=") return order == Order::Less || order == Order::Equal;
    if (op == ">") return order == Order::Greater;
    if (op == ">=") return order == Order::Greater || order == Order::Equal;
    return false;
}

Value truth_of(bool b) { return Value::of_number(b ? 1 : 0); }

// A left-nested chain such as a sum of many terms, walked without recursing on the left.
Result<Value> eval_chain(Interp& interp, const Expr& expr) {
    std::vector<const Expr*> chain;
    const Expr* leftmost = &expr;
    while (leftmost->kind == Expr::Kind::Binary) {
        chain.push_back(leftmost);
        leftmost = leftmost->object.get();
    }
    Value accumulator = FOLIONIX_TRY(eval_expr(interp, *leftmost));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Expr& link = **it;
        FOLIONIX_TRY_VOID(charge(interp, 1));
        if (link.text == "|" || link.text == "&") {
            const bool left = is_true(interp.form, accumulator);
            if (link.text == "|" ? left : !left) {
                accumulator = truth_of(left);
                continue;
            }
            const Value right = FOLIONIX_TRY(eval_expr(interp, *link.right));
            accumulator = truth_of(is_true(interp.form, right));
            continue;
        }
        Value right = FOLIONIX_TRY(eval_expr(interp, *link.right));
        FOLIONIX_TRY_VOID(charge(
            interp, value_cost(interp.form, accumulator) + value_cost(interp.form, right)));
        accumulator =
            FOLIONIX_TRY(binary_op(interp, link.text, std::move(accumulator), std::move(right)));
    }
    return accumulator;
}

Result<Value> eval_kind(Interp& interp, const Expr& expr) {
    switch (expr.kind) {
        case Expr::Kind::Number:
            return Value::of_number(expr.number);
        case Expr::Kind::Str:
            FOLIONIX_TRY_VOID(charge(interp, expr.text.size() / 256));
            return Value::of_text(expr.text);
        case Expr::Kind::Null:
            return Value::null();
        case Expr::Kind::Name: {
            Value value = FOLIONIX_TRY(resolve_name(interp, expr.text));
            FOLIONIX_TRY_VOID(charge(interp, value_cost(interp.form, value)));
            return value;
        }
        case Expr::Kind::Member: {
            Value object = FOLIONIX_TRY(eval_expr(interp, *expr.object));
            return get_member(interp, std::move(object), expr.text);
        }
        case Expr::Kind::Index:
            return eval_index(interp, *expr.object, expr.index);
        case Expr::Kind::Descendants:
            return eval_descendants(interp, *expr.object, expr.text);
        case Expr::Kind::Call:
            return call(interp, *expr.object, expr.arguments);
        case Expr::Kind::Neg: {
            const Value operand = FOLIONIX_TRY(eval_expr(interp, *expr.object));
            if (is_empty_value(interp.form, operand)) {
                return Value::null();
            }
            return Value::of_number(-to_number(interp.form, operand));
        }
        case Expr::Kind::Not: {
            const Value operand = FOLIONIX_TRY(eval_expr(interp, *expr.object));
            return truth_of(!is_true(interp.form, operand));
        }
        case Expr::Kind::Binary:
            return eval_chain(interp, expr);
    }
    return Value::null();
}

}  // namespace

Result<Value> eval_expr(Interp& interp, const Expr& expr) {
    FOLIONIX_TRY_VOID(charge(interp, 1));
    if (interp.depth + 1 > interp.max_depth) {
        return fail("the script is nested too deeply");
    }
    ++interp.depth;
    Result<Value> value = eval_kind(interp, expr);
    --interp.depth;
    return value;
}

Result<Value> binary_op(Interp& interp, std::string_view op, Value left, Value right) {
    const FormAccess& form = interp.form;
    left = deref(form, std::move(left));
    right = deref(form, std::move(right));
    if (op == "+" || op == "-" || op == "*" || op == "/") {
        if (is_empty_value(form, left) && is_empty_value(form, right)) {
            return Value::null();
        }
        const double a = to_number(form, left);
        const double b = to_number(form, right);
        switch (op[0]) {
            case '+':
                return Value::of_number(a + b);
            case '-':
                return Value::of_number(a - b);
            case '*':
                return Value::of_number(a * b);
            default:
                if (b == 0) {
                    return fail("division by zero");
                }
                return Value::of_number(a / b);
        }
    }
    return truth_of(holds(op, compare_values(form, left, right)));
}

Value deref(const FormAccess& form, Value value) {
    if (value.is(Value::Kind::Node)) {
        return node_value(form, value.node);
    }
    if (value.is(Value::Kind::List)) {
        for (Value& item : value.items) {
            item = deref(form, std::move(item));
        }
    }
    return value;
}

Result<std::vector<Value>> eval_list(Interp& interp, std::span<const ExprPtr> exprs,
                                     bool keep_references) {
    std::vector<Value> list;
    for (const ExprPtr& expr : exprs) {
        Value value = FOLIONIX_TRY(eval_expr(interp, *expr));
        if (!keep_references) {
            value = FOLIONIX_TRY(charge_and_deref(interp, std::move(value)));
        }
        if (value.is(Value::Kind::List)) {
            for (Value& item : value.items) {
                if (!item.is(Value::Kind::Null)) {
                    list.push_back(std::move(item));
                }
            }
        } else if (!value.is(Value::Kind::Null)) {
            list.push_back(std::move(value));
        }
        if (list.size() > kMaxListLength) {
            return fail("a list is too long");
        }
    }
    return list;
}

Result<Value> eval_arg(Interp& interp, std::span<const ExprPtr> args, std::size_t i) {
    if (i >= args.size()) {
        return Value::null();
    }
    Value value = FOLIONIX_TRY(eval_expr(interp, *args[i]));
    return charge_and_deref(interp, std::move(value));
}

Result<Value> charge_and_deref(Interp& interp, Value value) {
    FOLIONIX_TRY_VOID(charge(interp, value_cost(interp.form, value)));
    return deref(interp.form, std::move(value));
}

}  // namespace folionix::js::formcalc

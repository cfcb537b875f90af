#pragma once

// Runs a FormCalc script against a form and writes its result as one comparable text: a number
// as the language writes it, a text in double quotes, "null", "node N", "[a, b]", or "error: "
// and the message.
#include <fmt/format.h>

#include <string>

#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/interp.hpp"
#include "js/formcalc/parser.hpp"
#include "js/formcalc/unicode.hpp"
#include "js/formcalc_form_double.hpp"

namespace folionix::js::formcalc::testing {

inline std::string show(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Number:
            return number_to_text(value.number);
        case Value::Kind::Text:
            return "\"" + value.text + "\"";
        case Value::Kind::Node:
            return fmt::format("node {}", value.node);
        case Value::Kind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                out += (i ? ", " : "") + show(value.items[i]);
            }
            return out + "]";
        }
        case Value::Kind::InstanceManager:
            return fmt::format("manager {} of {}", value.text, value.node);
        default:
            return "object";
    }
}

inline std::string run(FormAccess& form, const std::string& source, Interp* use = nullptr) {
    const auto block = parse_script(source);
    if (!block) {
        return "error: " + block.error().to_string();
    }
    Interp local(form);
    Interp& interp = use != nullptr ? *use : local;
    const auto value = run_script(interp, *block);
    return value ? show(*value) : "error: " + value.error().to_string();
}

// The same, but a final expression statement is evaluated on its own and not dereferenced, so
// that node references show as nodes.
inline std::string run_raw(const std::string& source, Interp& interp) {
    auto block = parse_script(source);
    if (!block) {
        return "error: " + block.error().to_string();
    }
    ExprPtr last;
    if (!block->empty() && block->back().kind == Stmt::Kind::Expr) {
        last = std::move(block->back().value);
        block->pop_back();
    }
    const auto outcome = exec_block(interp, *block);
    if (!outcome) {
        return "error: " + outcome.error().to_string();
    }
    if (!last) {
        return show(outcome->last);
    }
    const auto value = eval_expr(interp, *last);
    return value ? show(*value) : "error: " + value.error().to_string();
}

inline std::string run(const std::string& source) {
    FormDouble form;
    return run(form, source);
}

}  // namespace folionix::js::formcalc::testing

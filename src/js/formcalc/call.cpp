/*
 * Carries out calls in a form script, either of a plain name or of a method on an object. A plain
 * name goes to a function the script defined or, failing that, to a built-in; a method call
 * evaluates its object and picks a handler by the kind of value it yields. Handlers read the form
 * through interp.form, and actions such as messages, printing or relayout are recorded there as
 * effects and not performed here. Script functions run on a stack of scopes, one pushed per call.
 */
#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "base/white_space.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/lists.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

// The shared pointer is taken by value so that the definition stays alive while its body runs,
// even if the entry in interp.functions is replaced meanwhile.
Result<Value> call_user_function(Interp& interp, std::shared_ptr<const FuncDef> function,
                                 std::span<const ExprPtr> args) {
    std::vector<Value> values;
    values.reserve(args.size());
    // Every argument is evaluated here, surplus ones too, unlike with built-ins. This happens
    // before the new scope is pushed, so arguments see the caller's variables.
    for (const ExprPtr& arg : args) {
        Value value = FOLIONIX_TRY(eval_expr(interp, *arg));
        values.push_back(FOLIONIX_TRY(charge_and_deref(interp, std::move(value))));
    }
    // Tested before the push, so a refused call leaves the scope stack untouched.
    if (interp.scopes.size() > interp.max_depth) {
        return fail("functions are nested too deeply");
    }
    Scope scope;
    for (std::size_t i = 0; i < function->parameters.size(); ++i) {
        // Parameters without an argument become Null, and surplus values are dropped.
        scope[function->parameters[i]] = i < values.size() ? std::move(values[i]) : Value::null();
    }
    interp.scopes.push_back(std::move(scope));
    Result<BlockOutcome> outcome = exec_block(interp, function->body);
    // The pop comes before the outcome is examined; leaving early on an error would otherwise keep
    // this scope on the stack.
    interp.scopes.pop_back();
    if (!outcome) {
        return std::unexpected(std::move(outcome).error());
    }
    if (outcome->flow == Flow::Return) {
        return std::move(outcome->returned);
    }
    // An exit inside a function is meant for the whole script, so it's passed on through
    // interp.stop. Here, as when the body simply ends, the call yields the last value.
    if (outcome->flow == Flow::Exit) {
        interp.stop = true;
    }
    return std::move(outcome->last);
}

Result<Value> named_call(Interp& interp, std::string_view name, std::span<const ExprPtr> args) {
    // Script functions are looked up first and so hide built-ins of the same name, whatever the
    // letter case of the call.
    if (const auto found = interp.functions.find(ascii_lower(name));
        found != interp.functions.end()) {
        return call_user_function(interp, found->second, args);
    }
    Value result = FOLIONIX_TRY(call_builtin(interp, name, args));
    if (result.is(Value::Kind::Text)) {
        if (result.text.size() > kMaxTextBytes) {
            return fail("a string is too long");
        }
        // Long results cost extra steps, one per full 256 bytes: 1000 bytes cost 3, and fewer than
        // 256 cost none.
        FOLIONIX_TRY_VOID(charge(interp, result.text.size() / 256));
    }
    return result;
}

Value record(Interp& interp, Effect::Kind kind, std::string text = {}) {
    Effect effect;
    effect.kind = kind;
    effect.text = std::move(text);
    interp.form.record_effect(std::move(effect));
    return Value::null();
}

Result<Value> resolve_from(Interp& interp, std::size_t start, std::span<const ExprPtr> args,
                           bool always_list) {
    const std::string som = FOLIONIX_TRY(arg_text(interp, args, 0));
    return nodes_value(interp.form, interp.form.resolve_som(start, som), always_list);
}

// The node methods that xfa shares, searching from the given node.
std::optional<Result<Value>> node_method(Interp& interp, std::size_t start,
                                         std::string_view method, std::span<const ExprPtr> args) {
    if (method == "resolvenode" || method == "resolvenodes") {
        return resolve_from(interp, start, args, method == "resolvenodes");
    }
    if (method == "recalculate") {
        return record(interp, Effect::Kind::Recalculate);
    }
    if (method == "remerge") {
        return record(interp, Effect::Kind::Relayout);
    }
    // Tells callers that the method is unknown, which they turn into Null; an error from a known
    // method is held inside the optional instead.
    return std::nullopt;
}

// Finds what should get the focus: a node value gives its own expression, while text is resolved
// from the current node. Text that matches nothing, or whose first match is removed, is passed on
// as written; no argument, or a removed node value, gives empty text.
Result<std::string> focus_target(Interp& interp, std::span<const ExprPtr> args) {
    if (args.empty()) {
        return std::string();
    }
    const Value target = FOLIONIX_TRY(eval_expr(interp, *args[0]));
    const FormAccess& form = interp.form;
    const NodeSet nodes = node_indices(target);
    if (!nodes.empty()) {
        const auto node = form.node(nodes.front());
        return node && !node->removed ? node->som_expression : std::string();
    }
    const std::string text = to_text(form, target);
    const auto matches = form.resolve_som(form.current(), text);
    if (!matches.empty()) {
        if (const auto node = form.node(matches.front()); node && !node->removed) {
            return node->som_expression;
        }
    }
    return text;
}

Result<Value> host_method(Interp& interp, std::string_view method,
                          std::span<const ExprPtr> args) {
    if (method == "messagebox") {
        record(interp, Effect::Kind::Message, FOLIONIX_TRY(arg_text(interp, args, 0)));
        return Value::of_number(1);
    }
    if (method == "setfocus") {
        return record(interp, Effect::Kind::SetFocus, FOLIONIX_TRY(focus_target(interp, args)));
    }
    if (method == "resetdata") {
        // Built by hand because record fills in a text and not the list of names this effect
        // carries.
        Effect effect;
        effect.kind = Effect::Kind::ResetData;
        effect.names = split_comma_list(FOLIONIX_TRY(arg_text(interp, args, 0)));
        interp.form.record_effect(std::move(effect));
        return Value::null();
    }
    if (method == "gotourl") {
        return record(interp, Effect::Kind::GotoUrl, FOLIONIX_TRY(arg_text(interp, args, 0)));
    }
    if (method == "print") {
        return record(interp, Effect::Kind::Print);
    }
    if (method == "beep") {
        return record(interp, Effect::Kind::Beep);
    }
    return Value::null();
}

Value layout_method(Interp& interp, std::string_view method) {
    const DocumentFacts document = interp.form.document();
    // The stored page counts from 0: on the first page "page" gives 1 and "abspage" gives 0.
    if (method == "page") return Value::of_number(double(document.current_page) + 1);
    if (method == "abspage") return Value::of_number(double(document.current_page));
    if (method == "pagecount" || method == "abspagecount") {
        return Value::of_number(double(document.page_count));
    }
    if (method == "relayout" || method == "relayoutpagearea") {
        return record(interp, Effect::Kind::Relayout);
    }
    return Value::of_number(0);
}

std::optional<std::uint64_t> count_argument(double number) {
    // The sign is tested before truncation, so -0.5 is refused and not read as 0, while 2.9 counts
    // as 2.
    if (std::isnan(number) || std::isinf(number) || number < 0) {
        return std::nullopt;
    }
    const double whole = std::trunc(number);
    return whole >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                           : static_cast<std::uint64_t>(whole);
}

Result<Value> instance_manager_method(Interp& interp, const Value& manager,
                                      std::string_view method, std::span<const ExprPtr> args) {
    FormAccess& form = interp.form;
    if (method == "addinstance" || method == "insertinstance") {
        // manager.node and manager.text together say whose instances are meant. Both methods add
        // in the same way and evaluate no arguments; if nothing could be added, the result is
        // Null.
        const auto added = form.add_instance(manager.node, manager.text);
        return added ? Value::of_node(*added) : Value::null();
    }
    if (method == "setinstances" || method == "removeinstance") {
        const double number = FOLIONIX_TRY(arg_number(interp, args, 0));
        // A number that is no valid count leaves the form unchanged, and the call still returns
        // Null without an error.
        if (const auto count = count_argument(number)) {
            if (method == "setinstances") {
                form.set_instance_count(manager.node, manager.text, *count);
            } else {
                form.remove_instance(manager.node, manager.text, *count);
            }
        }
    }
    return Value::null();
}

Result<Value> method_call(Interp& interp, const Expr& object, std::string_view written,
                          std::span<const ExprPtr> args) {
    // The object is evaluated before any argument. The lower-case name is used for matching, the
    // written one for error messages.
    const Value target = FOLIONIX_TRY(eval_expr(interp, object));
    const std::string method = ascii_lower(written);
    switch (target.kind) {
        // Null, numbers and text stop the script with an error. On the other kinds an unknown
        // method is harmless and gives Null, or 0 for the layout object.
        case Value::Kind::Null:
            return fail(fmt::format("no object to call {} on", written));
        case Value::Kind::Number:
        case Value::Kind::Text:
            return fail(
                fmt::format("{} has no method {}", to_text(interp.form, target), written));
        case Value::Kind::Node:
            return node_method(interp, target.node, method, args).value_or(Value::null());
        case Value::Kind::Xfa:
            return node_method(interp, interp.form.current(), method, args)
                .value_or(Value::null());
        case Value::Kind::Host:
            return host_method(interp, method, args);
        case Value::Kind::Layout:
            return layout_method(interp, method);
        case Value::Kind::InstanceManager:
            return instance_manager_method(interp, target, method, args);
        default:
            return Value::null();
    }
}

}  // namespace

// A callee has to be a bare name or a member of an object; any other expression fails before its
// arguments are evaluated.
Result<Value> call(Interp& interp, const Expr& callee, std::span<const ExprPtr> args) {
    if (callee.kind == Expr::Kind::Name) {
        return named_call(interp, callee.text, args);
    }
    if (callee.kind == Expr::Kind::Member) {
        return method_call(interp, *callee.object, callee.text, args);
    }
    return fail("not a function");
}

}  // namespace folionix::js::formcalc

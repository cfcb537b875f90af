/*
 * Runs FormCalc statements and enforces the limits on a run. run_script enters exec_block, which
 * passes each statement to exec_statement, and that calls exec_block again for the bodies of
 * branches and loops. Break, continue, return and exit travel upward as a Flow in the outcomes,
 * while errors travel as a failed Result. The Interp holds the shared state: variable scopes,
 * functions, nesting depth, step count and loop budget. Limits are tested before the work they
 * cover where possible, so a run fails early.
 */
#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/unicode.hpp"
#include "js/script_wait.hpp"

namespace folionix::js::formcalc {
namespace {

constexpr std::size_t kMaxThrownChars = 4096;

// A statement's effect on its block: how it ended and the value it produced, if any.
struct StmtOutcome {
    Flow flow = Flow::Normal;
    // Carries a return's value up through the enclosing blocks and loops.
    Value returned;
    // Absent for statements that produce nothing, so that the block keeps its earlier value; a
    // Null stored here would replace it.
    std::optional<Value> value;
};

// All loops of a run draw on one budget.
Result<void> take_loop_iteration(Interp& interp) {
    // Tested before the decrement, so a budget of n allows exactly n iterations. Nested loops add
    // up: 100 rounds with 100 inner rounds each take 10,100.
    if (interp.loop_budget == 0) {
        return fail("the script looped too many times");
    }
    --interp.loop_budget;
    return {};
}

// Charges before dereferencing, so a value too large for the remaining steps fails before the node
// texts are put in its place.
Result<Value> eval_charged(Interp& interp, const Expr& expr) {
    Value value = FOLIONIX_TRY(eval_expr(interp, expr));
    FOLIONIX_TRY_VOID(charge(interp, value_cost(interp.form, value)));
    return deref(interp.form, std::move(value));
}

// The limit counts characters, not bytes, and the cut falls at a character's byte offset so that
// no UTF-8 sequence is split.
std::string clip_thrown(std::string text) {
    if (char_count(text) <= kMaxThrownChars) {
        return text;
    }
    text.resize(byte_offset(text, kMaxThrownChars));
    return text + "…";
}

// A loop body's flow: whether the loop goes on, or the statement ends with that flow.
std::optional<StmtOutcome> loop_exit(const BlockOutcome& body) {
    switch (body.flow) {
        case Flow::Break:
            return StmtOutcome{};
        case Flow::Return:
        case Flow::Exit:
            return StmtOutcome{body.flow, body.returned, std::nullopt};
        default:
            return std::nullopt;
    }
}

Result<StmtOutcome> exec_assign(Interp& interp, const Stmt& stmt) {
    // The right side is evaluated before the target is resolved, and it is dereferenced, so
    // assigning a node stores its value and not a reference to it.
    Value value = FOLIONIX_TRY(eval_charged(interp, *stmt.value));
    const Expr& target = *stmt.target;
    switch (target.kind) {
        case Expr::Kind::Name:
            // A variable takes precedence; a name that is no variable is resolved as a form
            // object, whose rawValue is then set.
            if (!set_variable(interp.scopes, target.text, value)) {
                Value node = FOLIONIX_TRY(resolve_name(interp, target.text));
                FOLIONIX_TRY_VOID(set_member(interp, std::move(node), "rawValue", value));
            }
            break;
        case Expr::Kind::Member: {
            Value object = FOLIONIX_TRY(eval_expr(interp, *target.object));
            FOLIONIX_TRY_VOID(set_member(interp, std::move(object), target.text, value));
            break;
        }
        case Expr::Kind::Index:
        // Here the target as a whole denotes the nodes, so it is evaluated and written through
        // rawValue. A Member target instead evaluates just its object and sets the named property.
        case Expr::Kind::Descendants: {
            Value nodes = FOLIONIX_TRY(eval_expr(interp, target));
            FOLIONIX_TRY_VOID(set_member(interp, std::move(nodes), "rawValue", value));
            break;
        }
        default:
            return fail("cannot assign to that");
    }
    // An assignment is also a value: it can become the result of its block and so of the script.
    return StmtOutcome{Flow::Normal, {}, std::move(value)};
}

Result<StmtOutcome> exec_for(Interp& interp, const Stmt& stmt) {
    // The bounds and the step are evaluated once, before the first round, so the body cannot move
    // them.
    const double start = to_number(interp.form, FOLIONIX_TRY(eval_expr(interp, *stmt.start)));
    const double end = to_number(interp.form, FOLIONIX_TRY(eval_expr(interp, *stmt.end)));
    double step = 1;
    if (stmt.step) {
        step = to_number(interp.form, FOLIONIX_TRY(eval_expr(interp, *stmt.step)));
    }
    if (step == 0 || std::isnan(step) || !std::isfinite(start) || !std::isfinite(end)) {
        return fail("bad for loop bounds");
    }
    // The statement's direction decides the sign: an upward loop with step -2 counts up by 2.
    step = stmt.upward ? std::fabs(step) : -std::fabs(step);
    // Blocks open no scope of their own, so the counter stays declared after the loop; with no
    // rounds it holds the start value.
    declare_variable(interp.scopes, stmt.name, Value::of_number(start));
    // The loop counts in its own local double and copies it into the variable each round, so a
    // body that assigns to the variable does not change the number of rounds. From 1 to 10 by 4
    // runs 1, 5, 9.
    for (double counter = start; stmt.upward ? counter <= end : counter >= end;
         counter += step) {
        // Also ends a loop whose step is too small to change the counter, as when 1 is added to
        // 1e16.
        FOLIONIX_TRY_VOID(take_loop_iteration(interp));
        set_variable(interp.scopes, stmt.name, Value::of_number(counter));
        const BlockOutcome body = FOLIONIX_TRY(exec_block(interp, stmt.body));
        if (auto ended = loop_exit(body)) {
            return std::move(*ended);
        }
    }
    return StmtOutcome{};
}

Result<StmtOutcome> exec_statement(Interp& interp, const Stmt& stmt) {
    switch (stmt.kind) {
        case Stmt::Kind::Var: {
            Value value;
            if (stmt.value) {
                value = FOLIONIX_TRY(eval_charged(interp, *stmt.value));
            }
            declare_variable(interp.scopes, stmt.name, value);
            return StmtOutcome{Flow::Normal, {}, std::move(value)};
        }
        case Stmt::Kind::Assign:
            return exec_assign(interp, stmt);
        case Stmt::Kind::Expr:
            return StmtOutcome{Flow::Normal, {}, FOLIONIX_TRY(eval_charged(interp, *stmt.value))};
        case Stmt::Kind::If: {
            const Block* chosen = nullptr;
            // Conditions are evaluated in order and just until one is true, so the later ones have
            // no effects.
            for (const Branch& branch : stmt.branches) {
                const Value condition = FOLIONIX_TRY(eval_expr(interp, *branch.condition));
                if (is_true(interp.form, condition)) {
                    chosen = &branch.body;
                    break;
                }
            }
            if (chosen == nullptr && stmt.else_body) {
                chosen = &*stmt.else_body;
            }
            if (chosen == nullptr) {
                return StmtOutcome{};
            }
            BlockOutcome body = FOLIONIX_TRY(exec_block(interp, *chosen));
            // Passes on the branch's flow and last value, so a break inside an if reaches the loop
            // around it.
            return StmtOutcome{body.flow, std::move(body.returned), std::move(body.last)};
        }
        case Stmt::Kind::While:
            while (true) {
                const Value condition = FOLIONIX_TRY(eval_expr(interp, *stmt.condition));
                if (!is_true(interp.form, condition)) {
                    return StmtOutcome{};
                }
                // Taken after the condition, so the final false test uses up no iteration.
                FOLIONIX_TRY_VOID(take_loop_iteration(interp));
                const BlockOutcome body = FOLIONIX_TRY(exec_block(interp, stmt.body));
                if (auto ended = loop_exit(body)) {
                    return std::move(*ended);
                }
            }
        case Stmt::Kind::For:
            return exec_for(interp, stmt);
        case Stmt::Kind::Foreach: {
            // The list is built in full before the first round, so later changes do not alter
            // which items are visited. References are kept so that the body can assign to the
            // nodes.
            std::vector<Value> items = FOLIONIX_TRY(eval_list(interp, stmt.items, true));
            declare_variable(interp.scopes, stmt.name, Value::null());
            for (Value& item : items) {
                FOLIONIX_TRY_VOID(take_loop_iteration(interp));
                set_variable(interp.scopes, stmt.name, std::move(item));
                const BlockOutcome body = FOLIONIX_TRY(exec_block(interp, stmt.body));
                if (auto ended = loop_exit(body)) {
                    return std::move(*ended);
                }
            }
            return StmtOutcome{};
        }
        case Stmt::Kind::Func:
            // Stored under the lower-cased name when the declaration runs; a later one whose name
            // differs at most in ASCII case replaces it.
            interp.functions[ascii_lower(stmt.name)] = stmt.function;
            return StmtOutcome{};
        case Stmt::Kind::Return: {
            Value value;
            if (stmt.value) {
                value = FOLIONIX_TRY(eval_charged(interp, *stmt.value));
            }
            return StmtOutcome{Flow::Return, std::move(value), std::nullopt};
        }
        case Stmt::Kind::Break:
            return StmtOutcome{Flow::Break, {}, std::nullopt};
        case Stmt::Kind::Continue:
            return StmtOutcome{Flow::Continue, {}, std::nullopt};
        case Stmt::Kind::Exit:
            return StmtOutcome{Flow::Exit, {}, std::nullopt};
        case Stmt::Kind::Throw: {
            // The thrown text becomes an ordinary Error, so it leaves blocks and loops the way a
            // runtime failure does. The cost is charged before the text is built.
            const Value value = FOLIONIX_TRY(eval_expr(interp, *stmt.value));
            FOLIONIX_TRY_VOID(charge(interp, value_cost(interp.form, value)));
            return fail(clip_thrown(to_text(interp.form, value)));
        }
    }
    return StmtOutcome{};
}

}  // namespace

// Adds to the step count and tests the three ways a run can be ended from outside the script's
// logic: too many steps, an interruption, a passed deadline. The sum saturates, since a wrapped
// counter would slip under kMaxSteps.
Result<void> charge(Interp& interp, std::uint64_t steps) {
    const std::uint64_t before = interp.steps;
    interp.steps = steps > std::numeric_limits<std::uint64_t>::max() - before
                       ? std::numeric_limits<std::uint64_t>::max()
                       : before + steps;
    if (interp.steps > kMaxSteps) {
        return fail("the script ran too long");
    }
    // Relaxed order is enough because the flag is read on its own and no other data is published
    // with it.
    if (interp.interrupted && interp.interrupted->load(std::memory_order_relaxed)) {
        return fail(kStoppedText);
    }
    // Reads the clock only when the count crosses a multiple of 256, for example from 250 to 260,
    // to keep small charges cheap. A charge of 0 therefore does not test the deadline.
    if ((before >> 8) != (interp.steps >> 8) && interp.deadline &&
        std::chrono::steady_clock::now() > *interp.deadline) {
        return fail("the script ran too long");
    }
    return {};
}

// One step per 256 bytes, rounded down, so short values are free. A node counts with its text,
// which dereferencing would bring in. A list of 100 numbers counts 1,600 bytes, which is 6 steps.
std::uint64_t value_cost(const FormAccess& form, const Value& value) {
    std::uint64_t total = 0;
    const auto add = [&total](std::uint64_t n) {
        total = n > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + n;
    };
    // An explicit work list replaces recursion, so deeply nested lists cannot exhaust the call
    // stack. Its pointers stay valid because the value is not changed meanwhile.
    std::vector<const Value*> work = {&value};
    while (!work.empty()) {
        const Value* v = work.back();
        work.pop_back();
        switch (v->kind) {
            case Value::Kind::Text:
                add(v->text.size());
                break;
            case Value::Kind::Node:
                if (const auto node = form.node(v->node); node && !node->removed) {
                    add(node->value.size());
                }
                break;
            case Value::Kind::List:
                add(16 * static_cast<std::uint64_t>(v->items.size()));
                for (const Value& item : v->items) {
                    work.push_back(&item);
                }
                break;
            default:
                break;
        }
    }
    return total / 256;
}

Result<BlockOutcome> exec_block(Interp& interp, const Block& block) {
    // Tested before the increment, so a refused block leaves the depth as it was.
    if (interp.depth + 1 > interp.max_depth) {
        return fail("the script is nested too deeply");
    }
    ++interp.depth;
    // The lambda catches the early returns of the statements, errors included, so that the
    // decrement below runs on those paths too.
    Result<BlockOutcome> outcome = [&]() -> Result<BlockOutcome> {
        BlockOutcome result;
        for (const Stmt& stmt : block) {
            FOLIONIX_TRY_VOID(charge(interp, 1));
            StmtOutcome ran = FOLIONIX_TRY(exec_statement(interp, stmt));
            if (ran.flow != Flow::Normal) {
                result.flow = ran.flow;
                result.returned = std::move(ran.returned);
                return result;
            }
            // Keeps the latest value produced; statements without one leave it alone.
            if (ran.value) {
                result.last = std::move(*ran.value);
            }
            // A stop requested while the statement ran becomes an exit, which ends the enclosing
            // loops and blocks as well.
            if (interp.stop) {
                result.flow = Flow::Exit;
                return result;
            }
        }
        return result;
    }();
    --interp.depth;
    return outcome;
}

// The script's result is the last value its outermost block produced, given as plain data.
Result<Value> run_script(Interp& interp, const Block& block) {
    BlockOutcome outcome = FOLIONIX_TRY(exec_block(interp, block));
    return deref(interp.form, std::move(outcome.last));
}

}  // namespace folionix::js::formcalc

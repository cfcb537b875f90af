#pragma once

#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "js/formcalc/error.hpp"
#include "js/formcalc/interp.hpp"
#include "js/formcalc/lists.hpp"

namespace folionix::js::formcalc {

// The evaluator's operations, shared by its files and by the built-in functions.

// Expressions evaluate to raw values: node references stay references.
Result<Value> eval_expr(Interp& interp, const Expr& expr);
// An arithmetic or comparison operator applied to two values (dereferenced first).
Result<Value> binary_op(Interp& interp, std::string_view op, Value left, Value right);
// Node references replaced by the nodes' values, list elements too.
Value deref(const FormAccess& form, Value value);
// Expressions into one flat list: Null dropped, lists opened one level; at most kMaxListLength.
Result<std::vector<Value>> eval_list(Interp& interp, std::span<const ExprPtr> exprs,
                                     bool keep_references);
// Argument i evaluated, charged and dereferenced; Null when there is none.
Result<Value> eval_arg(Interp& interp, std::span<const ExprPtr> args, std::size_t i);
Result<Value> charge_and_deref(Interp& interp, Value value);

// Names and node references.
std::optional<Value> lookup_var(const std::vector<Scope>& scopes, std::string_view name);
Result<Value> resolve_name(Interp& interp, std::string_view name);
Result<Value> eval_index(Interp& interp, const Expr& base, const IndexSelector& index);
Result<Value> eval_descendants(Interp& interp, const Expr& object, std::string_view name);
// The node indices a value holds, each once, in order.
NodeSet value_nodes(const Value& value);

// Members.
Result<Value> get_member(Interp& interp, Value base, std::string_view name);
Result<void> push_result(Interp& interp, std::vector<Value>& list, SeenNodes& seen, Value value);
// No index: Null, one: that Node, several: a List of the live nodes (always a List when asked).
Value nodes_value(const FormAccess& form, const NodeSet& nodes, bool always_list);
// Node indices of a value, nested lists included, duplicates kept.
NodeSet node_indices(const Value& value);

// Assignment.
Result<void> set_member(Interp& interp, Value target, std::string_view name, Value value);
void declare_variable(std::vector<Scope>& scopes, const std::string& name, Value value);
bool set_variable(std::vector<Scope>& scopes, const std::string& name, Value value);

// Calls: user functions, built-ins and methods of the scripting objects.
Result<Value> call(Interp& interp, const Expr& callee, std::span<const ExprPtr> args);
Result<Value> call_builtin(Interp& interp, std::string_view name, std::span<const ExprPtr> args);

}  // namespace folionix::js::formcalc

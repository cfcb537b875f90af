/*
 * Finds what a name in a script stands for and which form nodes a subscript such as [2], [*] or
 * [+1] picks. A plain name is tried as a script variable, then as a built-in name, then as a form
 * node. A subscript first rebuilds the full set of candidate nodes from the base expression and
 * then selects from it by position. Node sets keep the order in which nodes were found and hold
 * each node once, so positions stay meaningful. Unknown names are errors, while a subscript
 * outside the set gives null.
 */
#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

// The walk in current_position looks at the current node and at most this many ancestors, 64 nodes
// in all, so it ends whatever the parent links hold.
constexpr int kMaxAncestorSteps = 63;

// Names are compared in lower case, so $Host and $host are the same. An empty result means that
// the name is not built in and the caller should go on to the form.
std::optional<Value> special_name(const FormAccess& form, std::string_view name) {
    const std::string lower = ascii_lower(name);
    if (lower == "this" || lower == "$") {
        return Value::of_node(form.current());
    }
    if (lower == "xfa" || lower == "$xfa" || lower == "$template") {
        return Value::of(Value::Kind::Xfa);
    }
    if (lower == "$host") {
        return Value::of(Value::Kind::Host);
    }
    if (lower == "$layout") {
        return Value::of(Value::Kind::Layout);
    }
    if (lower == "$event") {
        return Value::of(Value::Kind::Event);
    }
    if (lower == "$form" || lower == "$data" || lower == "$dataset" || lower == "$datasets") {
        return Value::of_node(0);
    }
    if (lower == "$record") {
        const auto record = form.node(1);
        return Value::of_node(record && !record->removed ? 1 : 0);
    }
    return std::nullopt;
}

// The plain value of the base may stand for fewer nodes than a subscript must choose from, so
// names and member accesses are widened here to all nodes of that name.
Result<NodeSet> index_base_nodes(Interp& interp, const Expr& base) {
    const FormAccess& form = interp.form;
    NodeSet set;
    SeenNodes seen;
    if (base.kind == Expr::Kind::Name) {
        const std::string& name = base.text;
        // Variables, $ names and xfa are not looked up among form siblings; they are evaluated and
        // the nodes in their value form the set.
        if (lookup_var(interp.scopes, name) || name.empty() || name.front() == '$' ||
            equals_ascii_nocase(name, "xfa")) {
            return value_nodes(FOLIONIX_TRY(eval_expr(interp, base)));
        }
        for (const std::size_t match : form.resolve_som(form.current(), name)) {
            const auto node = form.node(match);
            if (!node || node->removed || !node->parent) {
                if (seen.insert(match).second) {
                    if (set.size() >= kMaxListLength) {
                        return fail("a list is too long");
                    }
                    set.push_back(match);
                    FOLIONIX_TRY_VOID(charge(interp, 1));
                }
                continue;
            }
            // One match brings in all children of its parent that share its name. If the match is
            // the second of three Item nodes, the set gets all three, and Item[0] can reach the
            // first.
            FOLIONIX_TRY_VOID(append_unique_nodes(interp, set, seen,
                                                  form.children_named(*node->parent, node->name)));
        }
        return set;
    }
    if (base.kind == Expr::Kind::Member || base.kind == Expr::Kind::Descendants) {
        const Value object = FOLIONIX_TRY(eval_expr(interp, *base.object));
        for (const std::size_t index : value_nodes(object)) {
            // The set and seen are shared by all objects of the loop, so a node reached through
            // two of them is added once and does not shift later positions.
            FOLIONIX_TRY_VOID(append_unique_nodes(interp, set, seen,
                                                  base.kind == Expr::Kind::Member
                                                      ? form.children_named(index, base.text)
                                                      : form.find_descendants(index, base.text)));
        }
        // When no child has that name, it may still be a property whose value holds nodes. The
        // object evaluated above is reused, so its side effects do not happen twice.
        if (base.kind == Expr::Kind::Member && set.empty()) {
            return value_nodes(FOLIONIX_TRY(get_member(interp, object, base.text)));
        }
        return set;
    }
    return value_nodes(FOLIONIX_TRY(eval_expr(interp, base)));
}

// The position of the current node (or its nearest ancestor) among a set of same-named nodes.
std::size_t current_position(const FormAccess& form, const NodeSet& set) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        std::optional<std::size_t> at = form.current();
        for (int up = 0; at && up <= kMaxAncestorSteps; ++up) {
            if (*at == set[i]) {
                return i;
            }
            const auto node = form.node(*at);
            at = node ? node->parent : std::nullopt;
        }
    }
    // Without a match, relative subscripts count from the first node, so [+1] gives set[1].
    return 0;
}

}  // namespace

std::optional<Value> lookup_var(const std::vector<Scope>& scopes, std::string_view name) {
    const std::string key(name);
    // The innermost scope is at the back, so searching backwards lets a local variable hide an
    // outer one of the same name.
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        if (const auto found = scope->find(key); found != scope->end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

// The order of the lookups is the shadowing rule: a variable hides a built-in name, and both hide
// a form node.
Result<Value> resolve_name(Interp& interp, std::string_view name) {
    if (auto variable = lookup_var(interp.scopes, name)) {
        return std::move(*variable);
    }
    const FormAccess& form = interp.form;
    if (auto special = special_name(form, name)) {
        return std::move(*special);
    }
    // _Item gives the instance manager for Item under the parent of its first match. There is no
    // fallback to a node whose own name starts with an underscore.
    if (!name.empty() && name.front() == '_') {
        const std::string_view rest = name.substr(1);
        const auto matches = form.resolve_som(form.current(), rest);
        if (!matches.empty()) {
            const auto node = form.node(matches.front());
            if (node && !node->removed && node->parent) {
                return Value::of_instance_manager(std::string(rest), *node->parent);
            }
        }
        return fail(fmt::format("unknown name {}", rest));
    }
    const auto matches = form.resolve_som(form.current(), name);
    if (matches.empty()) {
        return fail(fmt::format("unknown name {}", name));
    }
    return nodes_value(form, matches, false);
}

Result<Value> eval_index(Interp& interp, const Expr& base, const IndexSelector& index) {
    const NodeSet set = FOLIONIX_TRY(index_base_nodes(interp, base));
    switch (index.kind) {
        case IndexSelector::Kind::All:
            return nodes_value(interp.form, set, true);
        case IndexSelector::Kind::Value: {
            const Value at = FOLIONIX_TRY(eval_expr(interp, *index.value));
            const double number = to_number(interp.form, at);
            // The sign is tested before truncation, so -0.5 gives null instead of becoming
            // position 0, while 2.9 becomes 2.
            if (std::isnan(number) || std::isinf(number) || number < 0) {
                return Value::null();
            }
            const double whole = std::trunc(number);
            // Converting a double of 2^64 or more to an integer is undefined, and the literal
            // rounds to exactly 2^64. Such values become the largest position, which then fails
            // the size test.
            const std::uint64_t position = whole >= 18446744073709551615.0
                                               ? std::numeric_limits<std::uint64_t>::max()
                                               : static_cast<std::uint64_t>(whole);
            return position < set.size() ? Value::of_node(set[position]) : Value::null();
        }
        case IndexSelector::Kind::Relative: {
            const auto p = static_cast<std::int64_t>(current_position(interp.form, set));
            const std::int64_t target = p + index.offset;  // |offset| < 10^6: no overflow
            // The negative test must come first, since the cast would turn -1 into a huge number.
            // With p = 0, [-1] gives null; with p = 1 it gives set[0].
            if (target < 0 || static_cast<std::uint64_t>(target) >= set.size()) {
                return Value::null();
            }
            return Value::of_node(set[static_cast<std::size_t>(target)]);
        }
    }
    return Value::null();
}

Result<Value> eval_descendants(Interp& interp, const Expr& object, std::string_view name) {
    const Value base = FOLIONIX_TRY(eval_expr(interp, object));
    NodeSet set;
    // If one base node lies inside another, both searches can find the same descendant; seen keeps
    // its first occurrence.
    SeenNodes seen;
    for (const std::size_t index : value_nodes(base)) {
        FOLIONIX_TRY_VOID(
            append_unique_nodes(interp, set, seen, interp.form.find_descendants(index, name)));
    }
    return nodes_value(interp.form, set, false);
}

NodeSet value_nodes(const Value& value) {
    NodeSet set;
    SeenNodes seen;
    for (const std::size_t index : node_indices(value)) {
        if (seen.insert(index).second) {
            set.push_back(index);
        }
    }
    return set;
}

}  // namespace folionix::js::formcalc

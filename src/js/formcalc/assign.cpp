/*
 * Carries out script assignments, both to members of form objects and to variables. set_member
 * chooses by the kind of target: a list fans out to its elements, a node goes on to
 * set_node_member, and an instance manager takes only a count. set_node_member can come back to
 * set_member for a name with a leading underscore, or call itself for child nodes. Several
 * assignments that do not apply succeed without doing anything, so success does not prove that the
 * form changed. Variables live in a stack of scopes whose last entry is the innermost.
 */
#include <array>
#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

constexpr std::array<std::string_view, 4> kAccessTexts = {"open", "readOnly", "protected",
                                                          "nonInteractive"};
constexpr std::array<std::string_view, 4> kPresenceTexts = {"hidden", "visible", "inactive",
                                                            "invisible"};

bool one_of(std::string_view text, std::span<const std::string_view> allowed) {
    for (const std::string_view a : allowed) {
        if (text == a) return true;
    }
    return false;
}

std::string describe_node(const NodeFacts& node) {
    return node.som_expression.empty() ? "the form" : node.som_expression;
}

// A count from a script number: none for negative, NaN and infinite numbers.
std::optional<std::uint64_t> instance_count(double number) {
    if (std::isnan(number) || std::isinf(number) || number < 0) {
        return std::nullopt;
    }
    const double whole = std::trunc(number);
    // The limit becomes 2^64 as a double, the first value that does not fit, and casting it would
    // be undefined. Larger counts therefore saturate, while 2.9 gives 2.
    if (whole >= 18446744073709551615.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(whole);
}

// The order of the name tests matters: property names win over children, so a child called
// "presence" cannot be reached by that name here. A removed or unknown node accepts everything and
// does nothing.
Result<void> set_node_member(Interp& interp, std::size_t index, std::string_view name,
                             Value value) {
    FormAccess& form = interp.form;
    const auto node = form.node(index);
    if (!node || node->removed) {
        return {};
    }
    if (name == "value" || name == "rawValue" || name == "formattedValue") {
        if (!form.set_raw_value(index, to_text(form, value))) {
            return fail(fmt::format("{} is not a field", describe_node(*node)));
        }
        return {};
    }
    if (name == "access" || name == "presence") {
        std::string text = to_text(form, value);
        const bool access = name == "access";
        // The match is exact, so "readonly" leaves the access as it was and records no effect.
        if (!one_of(text, access ? kAccessTexts : kPresenceTexts)) {
            return {};
        }
        Effect effect;
        effect.kind = access ? Effect::Kind::Access : Effect::Kind::Presence;
        effect.text = node->som_expression;
        effect.detail = text;
        if (access) {
            form.set_access(index, std::move(text));
        } else {
            form.set_presence(index, std::move(text));
        }
        form.record_effect(std::move(effect));
        return {};
    }
    if (!name.empty() && name.front() == '_') {
        const std::string_view rest = name.substr(1);
        // Assigning 3 to "_Item" sets the instance count of the "Item" children to 3, provided at
        // least one exists.
        if (form.children_named(index, rest).empty()) {
            return {};
        }
        return set_member(interp, Value::of_instance_manager(std::string(rest), index), "count",
                          std::move(value));
    }
    const auto children = form.children_named(index, name);
    if (children.empty()) {
        return fail(fmt::format("{} has no {} to assign to", describe_node(*node), name));
    }
    // Children sharing the name all get the value; the first failure ends the loop, with no
    // rollback here of those already written.
    for (const std::size_t child : children) {
        FOLIONIX_TRY_VOID(set_node_member(interp, child, "rawValue", value));
    }
    return {};
}

}  // namespace

Result<void> set_member(Interp& interp, Value target, std::string_view name, Value value) {
    switch (target.kind) {
        case Value::Kind::InstanceManager:
            if (equals_ascii_nocase(name, "count")) {
                if (const auto count = instance_count(to_number(interp.form, value))) {
                    interp.form.set_instance_count(target.node, target.text, *count);
                }
            }
            return {};
        case Value::Kind::List:
            // Each element takes its own copy of the value, so each is charged for it: one
            // statement must not copy a large text into many fields for free.
            for (Value& element : target.items) {
                FOLIONIX_TRY_VOID(charge(interp, 1 + value_cost(interp.form, value)));
                FOLIONIX_TRY_VOID(set_member(interp, std::move(element), name, value));
            }
            return {};
        case Value::Kind::Node:
            return set_node_member(interp, target.node, name, std::move(value));
        default:
            return {};
    }
}

// Declaring a name again overwrites it in the innermost scope only; with no scope open the value
// is dropped.
void declare_variable(std::vector<Scope>& scopes, const std::string& name, Value value) {
    if (!scopes.empty()) {
        scopes.back()[name] = std::move(value);
    }
}

bool set_variable(std::vector<Scope>& scopes, const std::string& name, Value value) {
    // Searches from the innermost scope outwards, so a shadowing variable is the one changed.
    // False means the name is declared nowhere, and nothing is created.
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        if (const auto found = scope->find(name); found != scope->end()) {
            found->second = std::move(value);
            return true;
        }
    }
    return false;
}

}  // namespace folionix::js::formcalc

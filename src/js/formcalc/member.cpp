#include <array>

#include "base/try.hpp"
#include "js/formcalc/convert.hpp"
#include "js/formcalc/eval.hpp"
#include "js/formcalc/unicode.hpp"

namespace folionix::js::formcalc {
namespace {

// Node properties that exist in the form model but carry nothing a script can use here.
constexpr std::array<std::string_view, 38> kOpaqueProperties = {
    "h",           "w",           "x",          "y",         "ui",           "font",
    "para",        "bind",        "keep",       "minH",      "maxH",         "minW",
    "maxW",        "desc",        "items",      "model",     "event",        "border",
    "margin",      "assist",      "format",     "layout",    "locale",       "extras",
    "caption",     "colSpan",     "validate",   "relevant",  "dataNode",     "fillColor",
    "fontColor",   "editValue",   "calculate",  "traversal", "oneOfChild",   "borderColor",
    "defaultValue", "selectedIndex"};

Value opaque() { return Value::of(Value::Kind::Opaque); }

std::string_view class_name(NodeClass node_class) {
    switch (node_class) {
        case NodeClass::Form:
            return "form";
        case NodeClass::Subform:
            return "subform";
        case NodeClass::Field:
            return "field";
        case NodeClass::ExclGroup:
            return "exclGroup";
        case NodeClass::Draw:
            return "draw";
        case NodeClass::Area:
            return "area";
    }
    return "subform";
}

Value host_member(const FormAccess& form, std::string_view name) {
    const std::string lower = ascii_lower(name);
    if (lower == "name") return Value::of_text("Acrobat");
    if (lower == "title") return Value::of_text(form.document().title);
    if (lower == "apptype") return Value::of_text("Exchange-Pro");
    if (lower == "version") return Value::of_text("11");
    if (lower == "numpages") return Value::of_number(double(form.document().page_count));
    if (lower == "language") return Value::of_text("en");
    if (lower == "platform") return Value::of_text("WIN");
    if (lower == "variation") return Value::of_text("Full");
    if (lower == "currentpage") return Value::of_number(double(form.document().current_page));
    if (lower == "validationsenabled" || lower == "calculationsenabled") {
        return Value::of_number(1);
    }
    return opaque();
}

Value event_member(const Interp& interp, std::string_view name) {
    const std::string lower = ascii_lower(name);
    if (lower == "name") return Value::of_text(interp.event.name);
    if (lower == "target") return Value::of_node(interp.form.current());
    if (lower == "newtext" || lower == "fulltext") return Value::of_text(interp.event.new_text);
    if (lower == "prevtext") return Value::of_text(interp.event.prev_text);
    if (lower == "change") return Value::of_text("");
    static constexpr std::array<std::string_view, 8> kZero = {
        "shift", "selend", "selstart", "reenter", "keydown", "modifier", "commitkey",
        "cancelaction"};
    for (const std::string_view zero : kZero) {
        if (lower == zero) return Value::of_number(0);
    }
    return opaque();
}

Value xfa_member(const FormAccess& form, std::string_view name) {
    const std::string lower = ascii_lower(name);
    if (lower == "form" || lower == "data" || lower == "datasets") return Value::of_node(0);
    if (lower == "record") {
        const auto record = form.node(1);
        return Value::of_node(record && !record->removed ? 1 : 0);
    }
    if (lower == "host") return Value::of(Value::Kind::Host);
    if (lower == "event") return Value::of(Value::Kind::Event);
    if (lower == "layout") return Value::of(Value::Kind::Layout);
    return opaque();
}

Value instance_manager_member(const FormAccess& form, const Value& manager,
                              std::string_view name) {
    const std::string lower = ascii_lower(name);
    const auto instances = form.children_named(manager.node, manager.text);
    if (lower == "count") return Value::of_number(double(instances.size()));
    if (lower == "classname") return Value::of_text("instanceManager");
    if (lower == "min" || lower == "max") {
        const auto first = instances.empty() ? std::nullopt : form.node(instances.front());
        if (lower == "min") {
            return Value::of_number(first && !first->removed ? double(first->min_occur) : 0);
        }
        if (!first || first->removed || !first->max_occur) {
            return Value::of_number(-1);
        }
        return Value::of_number(double(*first->max_occur));
    }
    return opaque();
}

Value node_member(const FormAccess& form, std::size_t index, std::string_view name) {
    const auto node = form.node(index);
    if (!node || node->removed) {
        return Value::null();
    }
    if (name == "value" || name == "rawValue" || name == "formattedValue") {
        return node_value(form, index);
    }
    if (name == "name") return Value::of_text(node->name);
    if (name == "somExpression") return Value::of_text(node->som_expression);
    if (name == "presence") return Value::of_text(node->presence);
    if (name == "access") return Value::of_text(node->access);
    if (name == "className") return Value::of_text(std::string(class_name(node->node_class)));
    if (name == "mandatory") return Value::of_text("disabled");
    if (name == "isNull") return Value::of_number(node->value.empty() ? 1 : 0);
    if (name == "index" || name == "instanceIndex") {
        return Value::of_number(double(node->instance_index));
    }
    if (name == "parent") return node->parent ? Value::of_node(*node->parent) : Value::null();
    if (name == "nodes") {
        NodeSet children;
        for (const std::size_t child : node->children) {
            const auto facts = form.node(child);
            if (facts && !facts->removed) {
                children.push_back(child);
            }
        }
        return nodes_value(form, children, true);
    }
    if (name == "all") {
        if (!node->parent) {
            return Value::of_node(index);
        }
        return nodes_value(form, form.children_named(*node->parent, node->name), true);
    }
    if (name == "instanceManager") {
        return node->parent ? Value::of_instance_manager(node->name, *node->parent)
                            : Value::null();
    }
    for (const std::string_view property : kOpaqueProperties) {
        if (name == property) return opaque();
    }
    if (!name.empty() && name.front() == '_') {
        const std::string_view rest = name.substr(1);
        if (form.children_named(index, rest).empty()) {
            return Value::null();
        }
        return Value::of_instance_manager(std::string(rest), index);
    }
    return nodes_value(form, form.children_named(index, name), false);
}

}  // namespace

Result<Value> get_member(Interp& interp, Value base, std::string_view name) {
    const FormAccess& form = interp.form;
    switch (base.kind) {
        case Value::Kind::Null:
            return fail(fmt::format("no object to take {} from", name));
        case Value::Kind::Number:
        case Value::Kind::Text:
            return fail(fmt::format("{} has no property {}", to_text(form, base), name));
        case Value::Kind::Layout:
        case Value::Kind::Opaque:
            return opaque();
        case Value::Kind::List: {
            std::vector<Value> results;
            SeenNodes seen;
            for (Value& item : base.items) {
                Value member = FOLIONIX_TRY(get_member(interp, std::move(item), name));
                if (member.is(Value::Kind::List)) {
                    for (Value& entry : member.items) {
                        FOLIONIX_TRY_VOID(push_result(interp, results, seen, std::move(entry)));
                    }
                } else if (!member.is(Value::Kind::Null)) {
                    FOLIONIX_TRY_VOID(push_result(interp, results, seen, std::move(member)));
                }
            }
            if (results.empty()) {
                return Value::null();
            }
            if (results.size() == 1) {
                return std::move(results.front());
            }
            return Value::of_list(std::move(results));
        }
        case Value::Kind::Host:
            return host_member(form, name);
        case Value::Kind::Event:
            return event_member(interp, name);
        case Value::Kind::Xfa:
            return xfa_member(form, name);
        case Value::Kind::InstanceManager:
            return instance_manager_member(form, base, name);
        case Value::Kind::Node:
            return node_member(form, base.node, name);
    }
    return Value::null();
}

Result<void> push_result(Interp& interp, std::vector<Value>& list, SeenNodes& seen, Value value) {
    if (value.is(Value::Kind::Node) && !seen.insert(value.node).second) {
        return {};
    }
    if (list.size() >= kMaxListLength) {
        return fail("a list is too long");
    }
    list.push_back(std::move(value));
    return charge(interp, 1);
}

Value nodes_value(const FormAccess& form, const NodeSet& nodes, bool always_list) {
    if (!always_list && nodes.empty()) {
        return Value::null();
    }
    if (!always_list && nodes.size() == 1) {
        return Value::of_node(nodes.front());
    }
    return Value::of_list(node_values(nodes, form));
}

NodeSet node_indices(const Value& value) {
    NodeSet indices;
    std::vector<const Value*> work = {&value};
    while (!work.empty()) {
        const Value* v = work.back();
        work.pop_back();
        if (v->is(Value::Kind::Node)) {
            indices.push_back(v->node);
        } else if (v->is(Value::Kind::List)) {
            for (auto it = v->items.rbegin(); it != v->items.rend(); ++it) {
                work.push_back(&*it);
            }
        }
    }
    return indices;
}

}  // namespace folionix::js::formcalc

// Node objects, node lists, instance managers and the inert placeholders of an XFA JavaScript
// run. They hold positions and names only and read the arena as it is at each access.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "base/white_space.hpp"
#include "js/host/natives.hpp"
#include "js/host/support.hpp"
#include "js/host/xfa_host.hpp"

namespace folionix::js::xfa {
namespace {

// The property of a node object's target that holds its arena position. read_member answers it
// too, so node_of_value works alike on the bare target a proxy trap receives and on the proxy a
// script passes around.
constexpr const char* kNodeKey = "__xfaNode";

// A number argument as a position: none for NaN, infinities and negative numbers.
std::optional<std::uint64_t> position_of(double number) {
    // Fractions are cut off, so 1.9 gives 1. The constant below rounds to 2^64 as a double, and
    // numbers from there on give the largest position, because casting them would be undefined.
    if (!std::isfinite(number) || number < 0) return std::nullopt;
    if (number >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(number);
}

// Matters where size_t is narrower than 64 bits: a larger position becomes the largest index
// instead of wrapping round to a small one that may name a real node.
std::size_t as_index(std::uint64_t position) {
    return position > std::numeric_limits<std::size_t>::max() ? std::numeric_limits<std::size_t>::max()
                                                              : static_cast<std::size_t>(position);
}

// Makes a native with two captured values, which it reads back with captured(args, 0) and
// captured(args, 1). What the slots mean is agreed between the maker and the native: parent and
// name for instance managers, start and flag for resolve functions, the array of positions for
// item.
JSObject* value_closure(JSContext* cx, JSNative call, unsigned length, const char* name,
                        JS::HandleValue first, JS::HandleValue second) {
    JSFunction* function = ::js::NewFunctionWithReserved(cx, call, length, 0, name);
    if (!function) return nullptr;
    JS::RootedObject object(cx, JS_GetFunctionObject(function));
    ::js::SetFunctionNativeReserved(object, 0, first);
    ::js::SetFunctionNativeReserved(object, 1, second);
    return object;
}

const JS::Value& captured(const JS::CallArgs& args, std::size_t which) {
    return ::js::GetFunctionNativeReserved(&args.callee(), which);
}

// The captured (parent, name) of an instance manager's members.
bool manager_of(JSContext* cx, const JS::CallArgs& args, std::size_t& parent, std::string& name) {
    // Slot 0 holds the parent's position as a number and slot 1 the name as a string, as
    // instance_manager_object stored them. These conversions therefore run no script code.
    JS::RootedValue held(cx, captured(args, 0));
    double number = 0;
    if (!to_number(cx, held, number)) return false;
    parent = as_index(position_of(number).value_or(0));
    held = captured(args, 1);
    return to_text(cx, held, name);
}

const char* class_word(NodeClass kind) {
    switch (kind) {
        case NodeClass::Form: return "form";
        case NodeClass::Subform: return "subform";
        case NodeClass::Field: return "field";
        case NodeClass::ExclGroup: return "exclGroup";
        case NodeClass::Draw: return "draw";
        case NodeClass::Area: return "area";
    }
    // Reached just for a value outside the enumeration.
    return "subform";
}

// A numeric field's value as a number when its text is a plain decimal number ("0.5", "-05"
// and "1e3" are, "05" and "+5" are not).
std::optional<double> numeric_value(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty() || trimmed.front() == '+') return std::nullopt;
    // A leading zero must be followed by a point, so "0" and "0.5" pass while "05" stays text and
    // keeps its zero.
    if (trimmed.size() > 1 && trimmed[0] == '0' && trimmed[1] != '.') return std::nullopt;
    const std::size_t digit = trimmed.front() == '-' ? 1 : 0;
    // Requiring a digit here turns away ".5" and "-.5", and also "inf" and "nan", which from_chars
    // would accept.
    if (digit >= trimmed.size() || trimmed[digit] < '0' || trimmed[digit] > '9') return std::nullopt;
    double number = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number,
                                              std::chars_format::general);
    // The whole text must be used up, so "12 kg" is no number, and "1e999" fails as out of range.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// An empty value reads as null. A numeric field's "12" reads as the number 12, while "05" in the
// same field stays a string, and a field that is not numeric gives a string whatever its text
// looks like.
bool set_value_of(JSContext* cx, const formcalc::NodeFacts& node, JS::MutableHandleValue out) {
    if (node.value.empty()) {
        out.setNull();
        return true;
    }
    if (node.numeric) {
        if (const auto number = numeric_value(node.value)) {
            out.setNumber(*number);
            return true;
        }
    }
    return set_string(cx, out, node.value);
}

bool set_object(JS::MutableHandleValue out, JSObject* object) {
    // A null object means that making it failed, and false passes that failure on to the engine.
    if (!object) return false;
    out.setObject(*object);
    return true;
}

// Stands behind a node's toString, valueOf and toJSON. The this value is the proxy itself, so the
// position comes through its get trap. The result is a string even for a numeric field: with the
// value "5", node + 1 gives "51".
bool node_text(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue self(cx, args.thisv());
    std::size_t index = 0;
    if (!node_of_value(cx, self, index)) return false;
    std::string text;
    {
        DomBorrow dom(cx, false);
        if (!dom) return false;
        if (const auto node = dom->node(index)) text = node->value;
    }
    return set_string(cx, args.rval(), text);
}

// Property names of nodes that stand for parts of the form nobody models here: reading them
// gives a placeholder, so chains like node.border.color.value never fail.
constexpr std::string_view kPlaceholders[] = {
    "h",        "w",        "x",           "y",          "ui",           "font",     "para",
    "bind",     "keep",     "minH",        "maxH",       "minW",         "maxW",     "desc",
    "items",    "model",    "event",       "border",     "margin",       "assist",   "format",
    "layout",   "locale",   "extras",      "caption",    "colSpan",      "validate", "relevant",
    "dataNode", "fillColor", "fontColor",  "editValue",  "calculate",    "traversal", "oneOfChild",
    "borderColor", "defaultValue", "selectedIndex"};

// Reading one of these names gives a function that answers undefined, so a script calling it goes
// on instead of failing on a missing method.
constexpr std::string_view kInertMethods[] = {
    "clone",        "loadXML",      "saveXML",       "execEvent",      "getElement",
    "setElement",   "getAttribute", "setAttribute",  "execValidate",   "execCalculate",
    "execInitialize", "isPropertySpecified"};

bool one_of(std::string_view name, std::span<const std::string_view> names) {
    for (const std::string_view candidate : names)
        if (candidate == name) return true;
    return false;
}

bool new_function(JSContext* cx, JSNative call, const std::string& name, JS::MutableHandleValue out) {
    JSFunction* function = JS_NewFunction(cx, call, 0, 0, name.c_str());
    return set_object(out, function ? JS_GetFunctionObject(function) : nullptr);
}

// Answers a property read in a fixed order: the node's own facts, then methods, then inert methods
// and placeholders, and child nodes last. A child whose name is in an earlier group is therefore
// not reached by a plain property read. The facts are taken out of the arena first, so no borrow
// is held while engine objects are made.
bool read_member(JSContext* cx, std::size_t index, const std::string& name,
                 JS::MutableHandleValue out) {
    std::optional<formcalc::NodeFacts> node;
    {
        DomBorrow dom(cx, false);
        if (!dom) return false;
        node = dom->node(index);
    }
    out.setUndefined();
    // A position without a node answers undefined to any name.
    if (!node) return true;
    if (name == kNodeKey || name == "index" || name == "instanceIndex") {
        out.setNumber(name == kNodeKey ? static_cast<double>(index)
                                       : static_cast<double>(node->instance_index));
        return true;
    }
    if (name == "name") return set_string(cx, out, node->name);
    if (name == "className") return set_string(cx, out, class_word(node->node_class));
    if (name == "somExpression") return set_string(cx, out, node->som_expression);
    if (name == "rawValue" || name == "value") return set_value_of(cx, *node, out);
    if (name == "formattedValue") return set_string(cx, out, node->value);
    if (name == "isNull") {
        out.setBoolean(node->value.empty());
        return true;
    }
    if (name == "presence") return set_string(cx, out, node->presence);
    if (name == "access") return set_string(cx, out, node->access);
    if (name == "mandatory") return set_string(cx, out, "disabled");
    if (name == "parent") {
        if (!node->parent) {
            out.setNull();
            return true;
        }
        return set_object(out, node_object(cx, *node->parent));
    }
    if (name == "all" || name == "nodes") {
        std::vector<std::size_t> list;
        {
            DomBorrow dom(cx, false);
            if (!dom) return false;
            if (name == "nodes") {
                // Children marked as removed still stand in the parent's list and are passed over
                // here.
                for (const std::size_t child : node->children)
                    if (const auto facts = dom->node(child); facts && !facts->removed) list.push_back(child);
            } else if (node->parent) {
                list = dom->children_named(*node->parent, node->name);
            } else {
                // A node without a parent has no siblings, so "all" is the node alone.
                list.push_back(index);
            }
        }
        return set_object(out, node_list(cx, list));
    }
    if (name == "instanceManager") {
        // Instances are counted under a parent, so a root has no manager and reads as undefined.
        if (!node->parent) return true;
        return set_object(out, instance_manager_object(cx, *node->parent, node->name));
    }
    // Answers undefined before the child lookup below, so a child called "length" does not show up
    // under that name.
    if (name == "length") return true;
    if (name == "toString" || name == "valueOf" || name == "toJSON")
        return new_function(cx, native<node_text>, name, out);
    if (name == "resolveNode" || name == "resolveNodes")
        return set_object(out, resolve_function(cx, index, name == "resolveNodes"));
    if (name == "recalculate") return new_function(cx, native<xfa_recalculate>, name, out);
    if (name == "remerge") return new_function(cx, native<xfa_relayout>, name, out);
    if (one_of(name, kInertMethods)) return new_function(cx, native<answers_undefined>, name, out);
    if (one_of(name, kPlaceholders)) return set_object(out, template_proxy(cx));
    // With a child called "Row", reading "Row" gives the first such child and "_Row" the instance
    // manager for that name. Where no such child exists both give undefined, the manager included.
    const bool manager = name.starts_with('_');
    const std::string child_name = manager ? name.substr(1) : name;
    std::optional<std::size_t> child;
    {
        DomBorrow dom(cx, false);
        if (!dom) return false;
        child = dom->first_child_named(index, child_name);
    }
    if (!child) return true;
    if (manager) return set_object(out, instance_manager_object(cx, index, child_name));
    return set_object(out, node_object(cx, *child));
}

// The proxy's get trap: the arguments are the target, the key and the receiver. The position is
// read from the target, a plain object, so this does not call the trap again.
bool node_get(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue target(cx, args.get(0));
    std::size_t index = 0;
    if (!node_of_value(cx, target, index)) return false;
    JS::RootedValue key(cx, args.get(1));
    // A symbol cannot be converted to a string without a TypeError. Answering undefined lets the
    // engine's look-up of Symbol.toPrimitive fall through to valueOf and toString.
    if (key.isSymbol()) {
        args.rval().setUndefined();
        return true;
    }
    std::string name;
    if (!to_text(cx, key, name)) return false;
    return read_member(cx, index, name, args.rval());
}

// Makes the "in" operator true for any name on a node. It also serves as the placeholders' set
// trap, where true means that the write was accepted although nothing is stored.
bool node_has(JSContext*, JS::CallArgs& args) {
    args.rval().setBoolean(true);
    return true;
}

bool node_set(JSContext* cx, JS::CallArgs& args) {
    // The answer is true even for names that are not written, because a set trap answering false
    // makes an assignment in strict mode throw.
    args.rval().setBoolean(true);
    JS::RootedValue target(cx, args.get(0));
    std::size_t index = 0;
    if (!node_of_value(cx, target, index)) return false;
    JS::RootedValue key(cx, args.get(1));
    if (key.isSymbol()) return true;
    std::string name;
    std::string text;
    JS::RootedValue value(cx, args.get(2));
    // Both conversions come before the write borrow. The value's toString may be script code that
    // reads a node, and a read during a write borrow stops the run.
    if (!to_text(cx, key, name) || !to_text(cx, value, text)) return false;
    DomBorrow dom(cx, true);
    if (!dom) return false;
    const auto node = dom->node(index);
    if (!node) return true;
    // The three names write the same raw text, whether or not the field is numeric; the conversion
    // to a number happens on reading.
    if (name == "rawValue" || name == "value" || name == "formattedValue") {
        dom->set_raw_value(index, std::move(text));
    } else if (name == "presence") {
        // Another word changes nothing and raises no error. An accepted one is written to the
        // arena, so the script reads it back at once, and recorded as an effect to act on after
        // the run.
        if (text == "visible" || text == "invisible" || text == "hidden" || text == "inactive") {
            dom->set_presence(index, text);
            dom->record_effect(Effect{Effect::Kind::Presence, node->som_expression, text, {}});
        }
    } else if (name == "access") {
        if (text == "open" || text == "readOnly" || text == "protected" || text == "nonInteractive") {
            dom->set_access(index, text);
            dom->record_effect(Effect{Effect::Kind::Access, node->som_expression, text, {}});
        }
    }
    return true;
}

// Any other name gives a further placeholder, made when it is read, so a chain such as
// node.border.color can go on to any depth.
bool template_get(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue key(cx, args.get(1));
    if (key.isSymbol()) {
        args.rval().setUndefined();
        return true;
    }
    std::string name;
    if (!to_text(cx, key, name)) return false;
    if (name == "toString" || name == "valueOf" || name == "value") return set_string(cx, args.rval(), "");
    return set_object(args.rval(), template_proxy(cx));
}

// Slot 0 holds the array of positions made by node_list, and a node object is built for the wanted
// entry at the time of the call. NaN, as from a call without arguments, negative numbers and
// positions past the end give null.
bool node_list_item(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue wanted(cx, args.get(0));
    double number = 0;
    if (!to_number(cx, wanted, number)) return false;
    JS::RootedValue store(cx, captured(args, 0));
    bool is_array = false;
    JS::RootedObject array(cx, store.isObject() ? &store.toObject() : nullptr);
    if (array && !JS::IsArrayObject(cx, array, &is_array)) return false;
    if (!is_array) return native_error(cx, "object is not an Array");
    args.rval().setNull();
    const auto position = position_of(number);
    if (!position) return true;
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    // The length is a 32-bit number, so a position below it survives the cast that follows.
    if (*position >= length) return true;
    JS::RootedValue entry(cx);
    if (!JS_GetElement(cx, array, static_cast<uint32_t>(*position), &entry)) return false;
    double node = 0;
    if (!to_number(cx, entry, node)) return false;
    return set_object(args.rval(), node_object(cx, as_index(position_of(node).value_or(0))));
}

// One native for both functions: slot 0 is the node to search from and slot 1 tells whether all
// matches are wanted. Without a match resolveNodes gives an empty list and resolveNode null.
bool resolve_call(JSContext* cx, JS::CallArgs& args) {
    JS::RootedValue held(cx, captured(args, 0));
    double number = 0;
    if (!to_number(cx, held, number)) return false;
    const std::size_t from = as_index(position_of(number).value_or(0));
    held = captured(args, 1);
    const bool many = JS::ToBoolean(held);
    std::string som;
    JS::RootedValue first(cx, args.get(0));
    if (!to_text(cx, first, som)) return false;
    std::vector<std::size_t> found;
    {
        DomBorrow dom(cx, false);
        if (!dom) return false;
        found = dom->resolve_som(from, som);
    }
    if (many) return set_object(args.rval(), node_list(cx, found));
    if (found.empty()) {
        args.rval().setNull();
        return true;
    }
    return set_object(args.rval(), node_object(cx, found.front()));
}

// The write borrow ends before the node object is made. Null tells the script that the arena added
// no instance.
bool manager_add(JSContext* cx, JS::CallArgs& args) {
    std::size_t parent = 0;
    std::string name;
    if (!manager_of(cx, args, parent, name)) return false;
    std::optional<std::size_t> added;
    {
        DomBorrow dom(cx, true);
        if (!dom) return false;
        added = dom->add_instance(parent, name);
    }
    if (!added) {
        args.rval().setNull();
        return true;
    }
    return set_object(args.rval(), node_object(cx, *added));
}

// removeInstance (slot 2 false) and setInstances; a number that is not a position does nothing.
template <bool Remove>
bool manager_change(JSContext* cx, JS::CallArgs& args) {
    std::size_t parent = 0;
    std::string name;
    if (!manager_of(cx, args, parent, name)) return false;
    JS::RootedValue first(cx, args.get(0));
    double number = 0;
    // The conversion may run script code, so it comes before the write borrow.
    if (!to_number(cx, first, number)) return false;
    args.rval().setUndefined();
    DomBorrow dom(cx, true);
    if (!dom) return false;
    if (const auto position = position_of(number)) {
        if (Remove) dom->remove_instance(parent, name, *position);
        else dom->set_instance_count(parent, name, *position);
    }
    return true;
}

bool manager_count(JSContext* cx, JS::CallArgs& args) {
    std::size_t parent = 0;
    std::string name;
    if (!manager_of(cx, args, parent, name)) return false;
    DomBorrow dom(cx, false);
    if (!dom) return false;
    // Counted anew at each read, so the count follows instances added or removed since the manager
    // was made.
    args.rval().setNumber(static_cast<double>(dom->children_named(parent, name).size()));
    return true;
}

bool manager_ignore(JSContext* cx, JS::CallArgs& args) {
    std::size_t parent = 0;
    std::string name;
    // The captured values and the borrow are not used further. The borrow makes the call throw
    // outside an XFA run, as the other members do.
    if (!manager_of(cx, args, parent, name)) return false;
    DomBorrow dom(cx, false);
    if (!dom) return false;
    args.rval().setUndefined();
    return true;
}

}  // namespace

// Uses the same writer and readers fields of the slot as HostBorrow, so a borrow of the one kind
// can conflict with a borrow of the other. Writing needs no reader and no writer, reading needs no
// writer. After a refusal dom_ stays null, and the caller has to give its own failure back.
DomBorrow::DomBorrow(JSContext* cx, bool write) : write_(write) {
    slot_ = run_slot(cx);
    if (slot_ == nullptr || slot_->dom == nullptr) {
        slot_ = nullptr;
        native_error(cx, "the XFA script host is not set up");
        return;
    }
    if (slot_->writer || (write && slot_->readers > 0)) {
        slot_->stopped = StopReason::Internal;
        slot_ = nullptr;
        return;
    }
    if (write) slot_->writer = true;
    else ++slot_->readers;
    dom_ = slot_->dom;
}

DomBorrow::~DomBorrow() {
    // A refused borrow counted nothing, so it has nothing to give back.
    if (dom_ == nullptr) return;
    if (write_) slot_->writer = false;
    else --slot_->readers;
}

bool make_host_roots(JSContext* cx, HostRoots& roots) {
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    if (!global) return false;
    JS::RootedValue proxy(cx);
    // Has to run while the global's Proxy is still the engine's own. A realm where that property
    // is not an object fails here.
    if (!JS_GetProperty(cx, global, "Proxy", &proxy) || !proxy.isObject()) return false;
    roots.proxy = &proxy.toObject();
    roots.node_handler = object_with(cx, {{"get", native<node_get>, 3},
                                          {"has", native<node_has>, 2},
                                          {"set", native<node_set>, 4}});
    if (!roots.node_handler) return false;
    roots.template_handler =
        object_with(cx, {{"get", native<template_get>, 3}, {"set", native<node_has>, 4}});
    return roots.template_handler != nullptr;
}

namespace {

// The target must already carry what the traps read, which for a node is its position. The roots
// must be in the slot by then, or a TypeError is thrown. Constructing from the saved Proxy leaves
// whatever the global name now means out of it.
JSObject* proxy_over(JSContext* cx, JS::HandleObject target, bool node) {
    RunSlot* slot = run_slot(cx);
    if (slot == nullptr || slot->xfa_roots == nullptr) {
        native_error(cx, "the XFA script host is not set up");
        return nullptr;
    }
    HostRoots& roots = *slot->xfa_roots;
    JS::RootedValueArray<2> parts(cx);
    parts[0].setObject(*target);
    parts[1].setObject(node ? *roots.node_handler : *roots.template_handler);
    JS::RootedValue constructor(cx, JS::ObjectValue(*roots.proxy));
    JS::RootedObject made(cx);
    if (!JS::Construct(cx, constructor, parts, &made)) return nullptr;
    return made;
}

}  // namespace

// Two calls for one node give two proxies, so node.parent === node.parent is false in a script
// although both stand for the same position. The position is frozen on the target so that it
// cannot be changed later.
JSObject* node_object(JSContext* cx, std::size_t node) {
    JS::RootedObject target(cx, JS_NewPlainObject(cx));
    if (!target || !define_number(cx, target, kNodeKey, static_cast<double>(node), kFrozen)) return nullptr;
    return proxy_over(cx, target, true);
}

bool node_of_value(JSContext* cx, JS::HandleValue value, std::size_t& node) {
    if (!value.isObject()) return native_error(cx, "not an XFA node");
    JS::RootedObject object(cx, &value.toObject());
    JS::RootedValue held(cx);
    if (!JS_GetProperty(cx, object, kNodeKey, &held)) return false;
    double number = 0;
    // An ordinary object has no such property: undefined converts to NaN, position_of gives none,
    // and the TypeError below is thrown.
    if (!to_number(cx, held, number)) return false;
    const auto position = position_of(number);
    if (!position) return native_error(cx, "not an XFA node");
    node = as_index(*position);
    return true;
}

// The list is fixed when it is made: it stores positions and not nodes, and later changes of the
// arena do not alter its length. Scripts reach the entries through item, whose first slot keeps
// the array alive.
JSObject* node_list(JSContext* cx, const std::vector<std::size_t>& nodes) {
    JS::RootedObject array(cx, JS::NewArrayObject(cx, nodes.size()));
    if (!array) return nullptr;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        JS::RootedValue entry(cx, JS::NumberValue(static_cast<double>(nodes[i])));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), entry)) return nullptr;
    }
    JS::RootedObject list(cx, JS_NewPlainObject(cx));
    if (!list || !define_number(cx, list, "length", static_cast<double>(nodes.size()), kConfigurableOnly))
        return nullptr;
    JS::RootedValue store(cx, JS::ObjectValue(*array));
    JS::RootedValue none(cx);
    JS::RootedObject item(cx, value_closure(cx, native<node_list_item>, 1, "item", store, none));
    if (!item) return nullptr;
    JS::RootedValue method(cx, JS::ObjectValue(*item));
    return define_value(cx, list, "item", method, kWritableConfigurable) ? list.get() : nullptr;
}

// The smallest and largest occurrence come from the first instance and are copied once, unlike
// count, which reads the arena. A largest of -1 means that no upper limit is known: the instance
// has none, or there is no instance.
JSObject* instance_manager_object(JSContext* cx, std::size_t parent, std::string_view name) {
    double min = 0;
    double max = -1;
    {
        DomBorrow dom(cx, false);
        if (!dom) return nullptr;
        const std::vector<std::size_t> instances = dom->children_named(parent, name);
        if (!instances.empty()) {
            if (const auto first = dom->node(instances.front())) {
                min = static_cast<double>(first->min_occur);
                if (first->max_occur) max = static_cast<double>(*first->max_occur);
            }
        }
    }
    JS::RootedObject manager(cx, JS_NewPlainObject(cx));
    if (!manager || !define_number(cx, manager, "min", min, kConfigurableOnly) ||
        !define_number(cx, manager, "max", max, kConfigurableOnly) ||
        !define_string(cx, manager, "className", "instanceManager", kConfigurableOnly))
        return nullptr;
    JS::RootedValue at(cx, JS::NumberValue(static_cast<double>(parent)));
    JS::RootedValue named(cx);
    if (!set_string(cx, &named, name)) return nullptr;
    const Method methods[] = {
        {"addInstance", native<manager_add>, 1},        {"insertInstance", native<manager_add>, 1},
        {"removeInstance", native<manager_change<true>>, 1},
        {"setInstances", native<manager_change<false>>, 1},
        {"moveInstance", native<manager_ignore>, 2},
    };
    JS::RootedValue function(cx);
    for (const Method& method : methods) {
        JSObject* made = value_closure(cx, method.call, method.length, method.name, at, named);
        if (!made) return nullptr;
        // The new function goes into a rooted value before defining the property allocates, or the
        // garbage collector could free or move it.
        function.setObject(*made);
        if (!define_value(cx, manager, method.name, function, kWritableConfigurable)) return nullptr;
    }
    // Assigning to count passes the new number as the setter's first argument, so the native
    // behind setInstances serves unchanged: manager.count = 3 does what manager.setInstances(3)
    // does.
    JS::RootedObject getter(cx, value_closure(cx, native<manager_count>, 0, "count", at, named));
    JS::RootedObject setter(cx, value_closure(cx, native<manager_change<false>>, 1, "count", at, named));
    if (!getter || !setter || !JS_DefineProperty(cx, manager, "count", getter, setter, 0)) return nullptr;
    return manager;
}

JSObject* template_proxy(JSContext* cx) {
    JS::RootedObject target(cx, JS_NewPlainObject(cx));
    if (!target) return nullptr;
    return proxy_over(cx, target, false);
}

// resolve_call reads these two slots in this order.
JSObject* resolve_function(JSContext* cx, std::size_t from, bool many) {
    JS::RootedValue start(cx, JS::NumberValue(static_cast<double>(from)));
    JS::RootedValue flag(cx, JS::BooleanValue(many));
    return value_closure(cx, native<resolve_call>, 1, many ? "resolveNodes" : "resolveNode", start, flag);
}

// The current node is read once, when the function is made, and the function goes on searching
// from that node.
JSObject* resolve_nodes_function(JSContext* cx) {
    std::size_t current = 0;
    {
        DomBorrow dom(cx, false);
        if (!dom) return nullptr;
        current = dom->current();
    }
    return resolve_function(cx, current, true);
}

}  // namespace folionix::js::xfa

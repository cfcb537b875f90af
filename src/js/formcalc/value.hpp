#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace folionix::js::formcalc {

// A FormCalc run-time value. A node reference stays a reference until a plain value is needed
// (operators, arguments, statement values), so that members, methods and assignments reach the
// node itself.
struct Value {
    enum class Kind : std::uint8_t {
        Null,
        Number,
        Text,
        Node,             // node: an index of the form's node list
        List,             // items
        Host,             // $host
        Layout,           // $layout
        Event,            // $event
        Xfa,              // xfa, $xfa, $template
        InstanceManager,  // text: the subform name; node: the parent's index
        Opaque,           // an object or property that carries nothing
    };

    Kind kind = Kind::Null;
    double number = 0;
    std::string text;
    std::size_t node = 0;
    std::vector<Value> items;

    static Value null() { return {}; }
    static Value of(Kind kind) {
        Value v;
        v.kind = kind;
        return v;
    }
    static Value of_number(double n) {
        Value v = of(Kind::Number);
        v.number = n;
        return v;
    }
    static Value of_text(std::string t) {
        Value v = of(Kind::Text);
        v.text = std::move(t);
        return v;
    }
    static Value of_node(std::size_t index) {
        Value v = of(Kind::Node);
        v.node = index;
        return v;
    }
    static Value of_list(std::vector<Value> list) {
        Value v = of(Kind::List);
        v.items = std::move(list);
        return v;
    }
    static Value of_instance_manager(std::string name, std::size_t parent) {
        Value v = of(Kind::InstanceManager);
        v.text = std::move(name);
        v.node = parent;
        return v;
    }

    bool is(Kind k) const { return kind == k; }
};

}  // namespace folionix::js::formcalc

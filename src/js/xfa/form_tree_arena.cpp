/*
 * Converts the engine's form tree into the node type that Dom::build takes, copying each node and
 * its children recursively and in order.
 */
#include "js/xfa/form_tree_arena.hpp"

namespace folionix::js::xfa {
namespace {

// A subform leaves the switch and gets the return below it, as would a value outside the listed
// kinds.
NodeClass class_of(::folionix::xfa::FormNodeKind kind) {
    using Kind = ::folionix::xfa::FormNodeKind;
    switch (kind) {
        case Kind::Field: return NodeClass::Field;
        case Kind::ExclGroup: return NodeClass::ExclGroup;
        case Kind::Draw: return NodeClass::Draw;
        case Kind::Area: return NodeClass::Area;
        case Kind::Subform: break;
    }
    return NodeClass::Subform;
}

}  // namespace

FormNode arena_form(const ::folionix::xfa::FormNode& node) {
    FormNode out;
    out.name = node.name;
    out.som = node.som;
    out.value = node.value;
    out.presence = node.presence;
    out.access = node.access;
    out.occur_max = node.occur_max;
    out.occur_min = node.occur_min;
    out.instance_index = node.index;
    out.numeric = node.numeric;
    out.repeatable = node.repeatable;
    // Always set here, so the subform default for a node without a class does not come into play.
    out.node_class = class_of(node.kind);
    out.children.reserve(node.children.size());
    for (const ::folionix::xfa::FormNode& child : node.children) out.children.push_back(arena_form(child));
    return out;
}

}  // namespace folionix::js::xfa

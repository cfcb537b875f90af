/*
 * Builds the settings a template node hands down by copying the parent's context and overwriting
 * what the node sets. child_context runs inherit_text_style first and then extends the SOM path,
 * so text styled through inherit_text_style alone keeps the path of its container.
 */
#include "xfa/inherited_style.hpp"

namespace folionix::xfa {
namespace {

// A value other than Inherit wins even when the parent sets the opposite.
TriState inherited(TriState own, TriState parent) {
    return own == TriState::Inherit ? parent : own;
}

}  // namespace

LayoutContext inherit_text_style(const LayoutContext& parent, const NodeCommon& node) {
    LayoutContext child = parent;
    const Para& para = node.para;
    if (para.line_height)
        child.line_height = para.line_height;
    child.margin_left = para.margin_left.value_or(parent.margin_left);
    child.margin_right = para.margin_right.value_or(parent.margin_right);
    child.space_above = para.space_above.value_or(parent.space_above);
    child.space_below = para.space_below.value_or(parent.space_below);
    child.text_indent = para.text_indent.value_or(parent.text_indent);
    if (para.h_align)
        child.h_align = para.h_align;
    if (para.v_align)
        child.v_align = para.v_align;
    const Font& font = node.font;
    if (font.typeface)
        child.typeface = *font.typeface;
    child.size = font.size.value_or(parent.size);
    if (font.color)
        child.colour = *font.color;
    child.bold = inherited(font.weight, parent.bold);
    child.italic = inherited(font.posture, parent.italic);
    child.underline = inherited(font.underline, parent.underline);
    return child;
}

LayoutContext child_context(const LayoutContext& parent, const NodeCommon& node,
                            std::uint64_t index) {
    LayoutContext child = inherit_text_style(parent, node);
    if (node.name) {
        if (!child.som_path.empty())
            child.som_path += '.';
        // The index is written for a first occurrence too: node b with index 0 under a[0] gives
        // a[0].b[0]. An unnamed node adds no step, so its children continue the parent's path.
        child.som_path += *node.name + "[" + std::to_string(index) + "]";
    }
    return child;
}

}  // namespace folionix::xfa

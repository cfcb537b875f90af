#pragma once

// Font and paragraph settings handed from each container of a template to its children, with
// the SOM path of the container: a child gives what it sets and inherits the rest.

#include <optional>
#include <string>

#include "xfa/template_model.hpp"

namespace folionix::xfa {

struct LayoutContext {
    std::optional<double> line_height;
    double margin_left = 0;
    double margin_right = 0;
    double space_above = 0;
    double space_below = 0;
    double text_indent = 0;
    std::optional<HAlign> h_align;
    std::optional<VAlign> v_align;
    std::string typeface;
    double size = 10;
    Rgb colour;
    TriState bold = TriState::Inherit;
    TriState italic = TriState::Inherit;
    TriState underline = TriState::Inherit;
    std::string som_path;  // named ancestors and the container itself, as name[index]
    bool operator==(const LayoutContext&) const = default;
};

// The child's settings; the SOM path stays the parent's.
LayoutContext inherit_text_style(const LayoutContext& parent, const NodeCommon& node);

// As inherit_text_style, with a named node appended to the SOM path as name[index].
LayoutContext child_context(const LayoutContext& parent, const NodeCommon& node,
                            std::uint64_t index);

}  // namespace folionix::xfa

#pragma once

// Small rules the layout's operations share.

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "base/white_space.hpp"
#include "xfa/data_tree.hpp"
#include "xfa/inherited_style.hpp"
#include "xfa/layout/layout.hpp"

namespace folionix::xfa::layout_rules {

// Hidden and inactive items take no room; visible and invisible ones do.
inline bool takes_room(const NodeCommon& common) {
    return common.presence != Presence::Hidden && common.presence != Presence::Inactive;
}

inline bool blank(std::string_view text) {
    return base::trim_white_space(text).empty();
}

inline Rect inset(const Rect& rect, const Margin& margin) {
    return {rect.x + margin.left, rect.y + margin.top,
            std::max(rect.w - margin.left - margin.right, 0.0),
            std::max(rect.h - margin.top - margin.bottom, 0.0)};
}

// The caption's own font and paragraph where it sets them, the context's otherwise.
inline LayoutContext caption_style(const Caption& caption, const LayoutContext& context) {
    NodeCommon node;
    node.font = caption.font;
    node.para = caption.para;
    return inherit_text_style(context, node);
}

inline const Subform* subform_of(const TemplateItem& item) {
    if (kind_of(item) != ItemKind::Subform)
        return nullptr;
    return &*std::get<base::Boxed<Subform>>(item);
}

}  // namespace folionix::xfa::layout_rules

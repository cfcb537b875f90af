#pragma once

#include "settings/comment_settings.hpp"

namespace folionix::settings {

// The thinnest line a stored style may ask for: text boxes may have none at all.
inline double comment_min_width(CommentToolKind k) {
    return k == CommentToolKind::FreeText || k == CommentToolKind::Callout ? 0.0 : 0.5;
}

}  // namespace folionix::settings

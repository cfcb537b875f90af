#pragma once

#include <string_view>

namespace folionix::ui {

// Removes Unicode White_Space characters (ASCII spaces, NEL, no-break space, the U+2000 spaces,
// line and paragraph separators, ideographic space and the like) from both ends of UTF-8 text.
std::string_view trim_unicode(std::string_view text);

}  // namespace folionix::ui

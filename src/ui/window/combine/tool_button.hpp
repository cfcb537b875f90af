#pragma once

#include <string_view>

namespace folionix::ui::combine {

// A 30-point icon button of the combine toolbar, labelled by `label` (translated here); while
// disabled it is greyed, never clicks and says on hover why (`disabled_text`, translated here;
// nothing when empty). True when clicked.
bool tool_button(bool enabled, std::string_view icon, std::string_view label,
                 std::string_view disabled_text, bool selected = false);

}  // namespace folionix::ui::combine

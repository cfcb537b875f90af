#pragma once

#include <string>
#include <vector>

#include "settings/comment_settings.hpp"

namespace folionix::ui::panels {

// What new comments and replies written in the side panel are signed and drawn with: the
// application's author name and the comment looks of its tools. Valid for one frame.
struct Authoring {
    const std::string& author;
    const std::vector<settings::CommentStyle>& comment_styles;
};

}  // namespace folionix::ui::panels

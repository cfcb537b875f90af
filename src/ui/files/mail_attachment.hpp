#pragma once

#include <string_view>

namespace folionix::ui {

// True when the path lies in a folder that a mail program owns and may empty at any time, so
// that Save should ask for a place instead of writing there.
bool mail_attachment_folder(std::string_view path);

}  // namespace folionix::ui

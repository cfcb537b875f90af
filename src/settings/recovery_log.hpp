#pragma once

#include <string_view>

namespace folionix::settings::recovery {

// The log target of everything about the recovery folder: claims, snapshots, autosaves.
inline constexpr std::string_view kLogTarget = "folionix::recovery";

}  // namespace folionix::settings::recovery

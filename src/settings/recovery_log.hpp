#pragma once

#include <string_view>

namespace folionix::settings::recovery {

// The log target of everything about the recovery folder: claims, snapshots, autosaves. Crash
// recovery is an interface module, so it logs beside the other interface modules' targets.
inline constexpr std::string_view kLogTarget = "folionix_ui::recovery";

}  // namespace folionix::settings::recovery

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/session/engine.hpp"

namespace folionix::ui::prefs {

// A date pattern as the Preferences lists show it: today's date in the pattern, three spaces,
// then the pattern. The date language is the setting's, else the interface language; a pattern
// the formatter refuses shows no date.
std::string date_preview(const engine::Engine& session,
                         std::optional<std::string_view> date_language,
                         std::string_view interface_language, std::string_view pattern);

}  // namespace folionix::ui::prefs

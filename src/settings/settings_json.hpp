#pragma once

#include "settings/app_state.hpp"

#include <string>
#include <string_view>

namespace folionix::settings {

// The settings record as one compact JSON text, members in ascending key order.
std::string settings_json(const App& app);

// The open documents for the last session: saved documents in tab order (at most 64), paths
// made absolute, and the active tab's document.
Workspace session_files(const App& app);

// Applies a stored settings text member by member. Never fails and reports nothing: a text that
// does not parse changes nothing, a bad member costs only itself.
void apply_settings_json(App& app, std::string_view text);

}  // namespace folionix::settings

#pragma once

// The settings record stores the main window's docking state; the model and its stored form
// belong to the shared docking library, and the settings name them through this alias.
#include "tolvo/ui/docking/dock_action.hpp"
#include "tolvo/ui/docking/dock_json.hpp"
#include "tolvo/ui/docking/dock_state.hpp"
#include "tolvo/ui/docking/layout_rules.hpp"

namespace folionix::settings {

namespace docking = tolvo_ui::docking;

}  // namespace folionix::settings

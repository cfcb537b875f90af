#pragma once

#include "ui/automation/test_probes.hpp"
#include "ui/window/automation/automation_app_host.hpp"

namespace folionix::ui {

// The automation state as the end-to-end tests read it: the state with the tests' probes.
inline control::Json probed_state(const App& app) {
    control::Json state = control::state_snapshot(app);
    control::merge_probes(state, control::probe_snapshot(app));
    return state;
}

}  // namespace folionix::ui

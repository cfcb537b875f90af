#pragma once

#include "ui/automation/link.hpp"

// The window tests' probes: facts of the running window that the automation state does not give
// (the page view's tool state, the status line's kind and history, a waiting save, the job card's
// cancel), the comment list method and the held-drag options. A user's program answers the
// channel's methods and keys only; the probes answer when FOLIONIX_TEST_PROBES is "1", as the
// end-to-end tests start the program.
namespace folionix::ui::control {

bool test_probes_on();

// Writes `probes` into `state`: objects present on both sides are merged key by key, every other
// value is set as the probe gives it (a null included).
void merge_probes(Json& state, const Json& probes);

}  // namespace folionix::ui::control

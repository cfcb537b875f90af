#pragma once

#include <chrono>

#include "ui/automation/link.hpp"

// The window tests' probes: facts of the running window that the automation state does not give
// (the page view's tool state, the status line's kind and history, a waiting save, the job card's
// cancel), the comment list method and the held-drag options. A user's program answers the
// channel's methods and keys only; the probes answer when FOLIONIX_TEST_PROBES is "1", as the
// end-to-end tests start the program.
namespace folionix::ui::control {

bool test_probes_on();

// With the probes on, the least time a page view's image takes to arrive: the whole milliseconds
// of FOLIONIX_TEST_PAGE_WAIT_MS, so that a window test sees the frames drawn while a page is
// still being drawn however fast this build draws it. Zero otherwise.
std::chrono::milliseconds test_page_wait();

// Writes `probes` into `state`: objects present on both sides are merged key by key, every other
// value is set as the probe gives it (a null included).
void merge_probes(Json& state, const Json& probes);

}  // namespace folionix::ui::control

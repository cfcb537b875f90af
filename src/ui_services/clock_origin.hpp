#pragma once

#include <chrono>

namespace folionix::ui {

// The instant the interface measures elapsed time from, taken by the first caller and the same
// for every thread afterwards.
std::chrono::steady_clock::time_point clock_origin();

// Seconds since the clock origin.
double elapsed_seconds();

}  // namespace folionix::ui

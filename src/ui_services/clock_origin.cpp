#include "ui_services/clock_origin.hpp"

namespace folionix::ui {

std::chrono::steady_clock::time_point clock_origin() {
    static const auto origin = std::chrono::steady_clock::now();
    return origin;
}

double elapsed_seconds() {
    const auto origin = clock_origin();
    const auto since = std::chrono::steady_clock::now() - origin;
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - whole);
    return static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1e9;
}

}  // namespace folionix::ui

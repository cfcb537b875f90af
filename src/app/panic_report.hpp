#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace folionix::app {

// The environment variable that asks for a stack trace in internal-error reports (any value
// but empty or "0").
inline constexpr std::string_view stack_trace_variable = "FOLIONIX_BACKTRACE";

// Reports an internal failure as the error line "internal error: {}" (target folionix), or on
// standard error as "folionix: internal error: {}" when the logger would not take it. When the
// environment asks for it, the stack trace of the reporting thread follows after a line break.
void panic_report(std::string_view description);

// Installs the report for exceptions that nothing caught; the process then ends as before.
void install_panic_report();

// Runs a thread's body; an exception that escapes it is reported and ends only that thread.
template <typename Body>
void run_reporting(Body&& body);

// The description of the exception being handled, for use inside a catch block.
std::string describe_current_exception();

template <typename Body>
void run_reporting(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        panic_report(describe_current_exception());
    }
}

}  // namespace folionix::app

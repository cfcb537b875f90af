/*
 * Turns an internal failure into one report text and sends it to the logger, or straight to
 * standard error when the logger is missing or filters errors out. Reports come from the terminate
 * handler, for exceptions nothing caught, and from code that catches an exception and describes it
 * first.
 */
#include "app/panic_report.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "log/log.hpp"

namespace folionix::app {

namespace {

std::terminate_handler previous_handler = nullptr;

[[noreturn]] void report_and_terminate() {
    // std::terminate also runs without an exception, for instance when a joinable std::thread is
    // destroyed; there is nothing to describe then.
    if (std::current_exception()) {
        panic_report(describe_current_exception());
    } else {
        panic_report("terminate called without an active exception");
    }
    if (previous_handler != nullptr) {
        previous_handler();
    }
    std::abort();
}

bool stack_trace_requested() {
    const char* value = std::getenv(std::string(stack_trace_variable).c_str());
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// The frames of the calling thread, one per line, as the C library names them.
std::string stack_trace() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string trace;
    for (int i = 0; i < count; ++i) {
        if (!trace.empty())
            trace += '\n';
        // backtrace_symbols returns null when it can't allocate; the bare addresses are written
        // instead.
        trace += names != nullptr ? names[i] : fmt::format("{}", frames[i]);
    }
    std::free(names);
    return trace;
}

}  // namespace

std::string describe_current_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        return fmt::format("{}: {}", typeid(e).name(), e.what());
    } catch (...) {
        return "an exception of unknown type";
    }
}

void panic_report(std::string_view description) {
    const std::string text = stack_trace_requested()
                                 ? fmt::format("internal error: {}\n{}", description, stack_trace())
                                 : fmt::format("internal error: {}", description);
    log::Logger* logger = log::logger();
    if (log::passes(log::Level::Error, log::max_level()) && logger != nullptr &&
        logger->enabled(log::Level::Error, "folionix")) {
        log::error("folionix", "{}", text);
        return;
    }
    const std::string line = fmt::format("folionix: {}\n", text);
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

void install_panic_report() {
    // Call this once: a second call would get report_and_terminate back as the previous handler,
    // and it would then call itself.
    previous_handler = std::set_terminate(report_and_terminate);
}

}  // namespace folionix::app

#include "app/panic_report.hpp"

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
    const std::string text = fmt::format("internal error: {}", description);
    log::Logger* logger = log::logger();
    if (log::passes(log::Level::Error, log::max_level()) && logger != nullptr &&
        logger->enabled(log::Level::Error, "folionix")) {
        log::error("folionix", "{}", text);
        return;
    }
    const std::string line = fmt::format("folionix: {}\n", text);
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

void install_panic_report() { previous_handler = std::set_terminate(report_and_terminate); }

}  // namespace folionix::app
